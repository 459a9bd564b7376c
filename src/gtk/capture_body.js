// Runs in every frame of the capture window, in a script world of its own:
// page scripts can neither see it nor reach its message channel.
//
// WebKit does not hand the request body of a navigation to the embedder, so
// this script rebuilds it. Every form submission (a click, submit(),
// requestSubmit(), in any frame) fires a trusted "formdata" event carrying
// the form's entry list; the list is serialized exactly as the browser
// serializes an application/x-www-form-urlencoded body and posted to the
// control, where it arrives before the navigation's policy decision.
(function () {
  'use strict';
  const channel = window.webkit && window.webkit.messageHandlers &&
      window.webkit.messageHandlers.formsnareBody;
  if (!channel) return;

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

  function serialize(formData, form) {
    const encoding = submissionEncoding(form);
    const anchor = isUtf8(encoding) ? null : form.ownerDocument.createElement('a');
    const encode = anchor ? (text) => encodeLegacy(text, anchor) : encodeUtf8;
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

  // The message: the form's method ("get", "post" or "dialog"), a line
  // feed, and the body.
  function capture(event) {
    if (!event.isTrusted || !event.formData) return;
    try {
      const form = event.target;
      channel.postMessage(submissionMethod(form) + '\n' + serialize(event.formData, form));
    } catch (e) {
      // a body that cannot be rebuilt is sent as none
    }
  }

  // The capture phase on the window sees the event first, even when the
  // page stops its propagation; the bubbling phase, when reached, sees the
  // entry list after the page's own listeners have added to it. The last
  // message before the navigation wins.
  window.addEventListener('formdata', capture, true);
  window.addEventListener('formdata', capture, false);

  // A link's ping would send a request of its own as the link is followed
  // (and the following itself is captured): the ping goes before the click
  // reaches the link.
  window.addEventListener('click', (event) => {
    const link = event.target instanceof Element ? event.target.closest('a[ping], area[ping]') : null;
    if (link) link.removeAttribute('ping');
  }, true);
})();
