// Runs in every frame of the capture window, in a script world of its own:
// page scripts can neither see it nor reach its message channel.
//
// WebKit does not hand the request body of a navigation to the embedder, so
// this script rebuilds it. Every form submission (a click, submit(),
// requestSubmit(), in any frame) fires a trusted "formdata" event carrying
// the form's entry list; the list is serialized exactly as the browser
// serializes an application/x-www-form-urlencoded body and posted to the
// web view, where it arrives before the navigation's policy decision.
(function () {
  'use strict';
  const channel = window.webkit && window.webkit.messageHandlers &&
      window.webkit.messageHandlers.formsnareBody;
  if (!channel) return;

  // The page's own character encoding, in which its links' query strings
  // are written.
  if (window === window.top) channel.postMessage('page\n' + document.characterSet);

  const hex = '0123456789ABCDEF';
  // application/x-www-form-urlencoded: these bytes stand as they are, a
  // blank becomes "+", every other byte is percent-encoded.
  function encodeByte(b) {
    if ((b >= 0x30 && b <= 0x39) || (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) ||
        b === 0x2A || b === 0x2D || b === 0x2E || b === 0x5F) {
      return String.fromCharCode(b);
    }
    if (b === 0x20) return '+';
    return '%' + hex[b >> 4] + hex[b & 15];
  }

  function encodeUtf8(text) {
    return encodeURIComponent(text)
        .replace(/[!'()~]/g, (c) => encodeByte(c.charCodeAt(0)))
        .replace(/%20/g, '+');
  }

  // For a page in a legacy encoding, the page's own URL parser turns a run of
  // non-ASCII characters into that encoding's bytes (unencodable characters
  // as "&#N;", as the browser does for forms); the bytes are then encoded
  // by the rules above.
  function encodeLegacy(text, anchor) {
    let out = '';
    let run = '';
    const flush = () => {
      if (!run) return;
      anchor.href = 'http://formsnare.invalid/?' + run;
      const query = anchor.search.slice(1);
      for (let i = 0; i < query.length; i++) {
        if (query[i] === '%' && /^[0-9A-Fa-f]{2}$/.test(query.substr(i + 1, 2))) {
          out += encodeByte(parseInt(query.substr(i + 1, 2), 16));
          i += 2;
        } else {
          out += encodeByte(query.charCodeAt(i));
        }
      }
      run = '';
    };
    for (const ch of text) {
      const code = ch.codePointAt(0);
      if (code < 0x80) {
        flush();
        out += encodeByte(code);
      } else {
        run += ch;
      }
    }
    flush();
    return out;
  }

  // For a legacy encoding other than the page's own (a form's
  // accept-charset), a table from characters to that encoding's bytes, made
  // once by decoding every one- and two-byte sequence.
  const tables = new Map();
  function encodingTable(encoding) {
    if (tables.has(encoding)) return tables.get(encoding);
    const table = new Map();
    const decoder = new TextDecoder(encoding, {fatal: true});
    const learn = (bytes) => {
      let text;
      try {
        text = decoder.decode(new Uint8Array(bytes));
      } catch (e) {
        return;
      }
      if (text.length > 0 && [...text].length === 1 && !table.has(text)) table.set(text, bytes);
    };
    for (let b = 0; b < 0x100; b++) learn([b]);
    for (let lead = 0x81; lead < 0xFF; lead++)
      for (let trail = 0x40; trail < 0xFF; trail++) learn([lead, trail]);
    tables.set(encoding, table);
    return table;
  }

  function encodeWithTable(text, table) {
    let out = '';
    for (const ch of text) {
      const code = ch.codePointAt(0);
      if (code < 0x80) {
        out += encodeByte(code);
        continue;
      }
      const bytes = table.get(ch);
      if (bytes) {
        for (const b of bytes) out += encodeByte(b);
      } else {
        // Not in the encoding: sent as a character reference, as the browser does.
        for (const c of '&#' + code + ';') out += encodeByte(c.charCodeAt(0));
      }
    }
    return out;
  }

  function isUtf8(encoding) {
    return /^(utf-8|utf-16le|utf-16be|utf-16)$/i.test(encoding);
  }

  // The encoding the browser submits in: the first label of accept-charset
  // that names an encoding, else the document's own.
  function submissionEncoding(form) {
    const labels = (form.acceptCharset || '').split(/[\s,]+/);
    for (const label of labels) {
      if (!label) continue;
      try {
        return new TextDecoder(label).encoding;
      } catch (e) {
        // not an encoding label: try the next one
      }
    }
    return form.ownerDocument.characterSet;
  }

  // Line breaks in names and values are sent as CR LF.
  function normalizeLineBreaks(text) {
    return text.replace(/\r\n|\r|\n/g, '\r\n');
  }

  function encoderFor(form) {
    const encoding = submissionEncoding(form);
    if (isUtf8(encoding)) return encodeUtf8;
    if (encoding === new TextDecoder(form.ownerDocument.characterSet).encoding) {
      const anchor = form.ownerDocument.createElement('a');
      return (text) => encodeLegacy(text, anchor);
    }
    const table = encodingTable(encoding);
    return (text) => encodeWithTable(text, table);
  }

  function serialize(formData, form) {
    const encode = encoderFor(form);
    const pairs = [];
    for (const [name, value] of formData) {
      const text = typeof value === 'string' ? value : value.name;  // a file: its name
      pairs.push(encode(normalizeLineBreaks(name)) + '=' + encode(normalizeLineBreaks(text)));
    }
    return pairs.join('&');
  }

  // The button that submitted the form may choose another method than the
  // form's own; only the submit event tells which button it was.
  let lastSubmit = null;
  window.addEventListener('submit', (event) => {
    if (!event.isTrusted) return;
    lastSubmit = {form: event.target, submitter: event.submitter};
    setTimeout(() => { lastSubmit = null; });
  }, true);

  function submissionMethod(form) {
    const submitter = lastSubmit && lastSubmit.form === form ? lastSubmit.submitter : null;
    if (submitter && submitter.hasAttribute('formmethod')) return submitter.formMethod;
    return form.method;
  }

  // The message: "form", the form's method ("get", "post" or "dialog"), its
  // character encoding and the body, each after a line feed.
  function capture(event) {
    if (!event.isTrusted || !event.formData) return;
    try {
      const form = event.target;
      channel.postMessage('form\n' + submissionMethod(form) + '\n' + submissionEncoding(form) + '\n' +
                          serialize(event.formData, form));
    } catch (e) {
      // a body that cannot be rebuilt is sent as none
    }
  }

  // The entry list as the browser will send it is the one left after the
  // page's own listeners have run. The capture phase on the window sees the
  // event first, even when the page stops its propagation; a listener added
  // to the form at that moment runs after the form's own listeners, even
  // when one of them stops the propagation; the bubbling phase, when
  // reached, runs after every listener further up. The last message before
  // the navigation wins.
  function captureFirst(event) {
    capture(event);
    if (event.isTrusted && event.target instanceof EventTarget)
      event.target.addEventListener('formdata', capture, {once: true});
  }
  window.addEventListener('formdata', captureFirst, true);
  window.addEventListener('formdata', capture, false);

  // A link's ping would send a request of its own as the link is followed
  // (and the following itself is captured): the ping goes before the click
  // reaches the link.
  window.addEventListener('click', (event) => {
    const link = event.target instanceof Element ? event.target.closest('a[ping], area[ping]') : null;
    if (link) link.removeAttribute('ping');
  }, true);
})();
