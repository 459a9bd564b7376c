// Runs in the capture world, called with a list of [sent text, encoding]:
// each URL-encoded text is read as bytes ("+" a blank, %XX a byte) and
// decoded with the engine's own decoder, as the web's Encoding Standard
// decodes. Gives one string each: "1" and the text when it decoded without
// substitution, "0" and the text with U+FFFD where it did not.
(function(texts) {
'use strict';
const utf8 = new TextEncoder();
return texts.map(([sent, encoding]) => {
  const bytes = [];
  for (let i = 0; i < sent.length; i++) {
    const c = sent.charCodeAt(i);
    if (c === 0x2B) {
      bytes.push(0x20);
    } else if (c === 0x25 && /^[0-9A-Fa-f]{2}$/.test(sent.substr(i + 1, 2))) {
      bytes.push(parseInt(sent.substr(i + 1, 2), 16));
      i += 2;
    } else if (c < 0x80) {
      bytes.push(c);
    } else {
      const character = String.fromCodePoint(sent.codePointAt(i));
      bytes.push(...utf8.encode(character));
      i += character.length - 1;
    }
  }
  const array = new Uint8Array(bytes);
  try {
    return '1' + new TextDecoder(encoding, {fatal: true}).decode(array);
  } catch (e) {
    return '0' + new TextDecoder(encoding).decode(array);
  }
});
})
