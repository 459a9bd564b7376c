// Runs in every frame of the capture window, in a script world of its own:
// page scripts can neither see it nor reach its message channel.
//
// The engine builds a submission's request itself, and the window reads it;
// what the request does not tell is the character encoding the engine
// encoded the form in, and (for a local file, whose requests have no
// method) whether the form posts. Every form submission (a click, submit(),
// requestSubmit(), in any frame) fires a trusted "formdata" event; its
// form's method and encoding are posted to the web view, where they arrive
// before the navigation's policy decision.
(function () {
  'use strict';
  const channel = window.webkit && window.webkit.messageHandlers &&
      window.webkit.messageHandlers.formsnareForm;
  if (!channel) return;

  // Labels of the replacement encoding: a form that names one first is sent
  // in UTF-8, as is a form on a UTF-16 page.
  const replacementLabels = new Set(['csiso2022kr', 'hz-gb-2312', 'iso-2022-cn', 'iso-2022-cn-ext',
                                     'iso-2022-kr', 'replacement']);
  function outputEncoding(encoding) {
    return /^utf-16/i.test(encoding) ? 'UTF-8' : encoding;
  }

  // The page's own character encoding, in which its links' query strings
  // are written.
  if (window === window.top) channel.postMessage('page\n' + outputEncoding(document.characterSet));

  // The encoding the engine submits in: the first label of accept-charset
  // that names an encoding, else the document's own.
  function submissionEncoding(form) {
    const labels = (form.acceptCharset || '').split(/[\s,]+/);
    for (const label of labels) {
      if (!label) continue;
      if (replacementLabels.has(label.toLowerCase())) return 'UTF-8';
      try {
        return outputEncoding(new TextDecoder(label).encoding);
      } catch (e) {
        // not an encoding label: try the next one
      }
    }
    return outputEncoding(form.ownerDocument.characterSet);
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

  // The message: "form", the form's method ("get", "post" or "dialog") and
  // its character encoding, each after a line feed.
  window.addEventListener('formdata', (event) => {
    if (!event.isTrusted || !(event.target instanceof HTMLFormElement)) return;
    const form = event.target;
    channel.postMessage('form\n' + submissionMethod(form) + '\n' + submissionEncoding(form));
  }, true);
})();
