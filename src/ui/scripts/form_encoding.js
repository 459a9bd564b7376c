// Runs in every frame of the capture window, in a script world of its own:
// page scripts can neither see it nor reach its message channel.
//
// The engine builds a submission's request itself, and the window reads it;
// what the request does not tell is the character encoding the engine
// encoded the form in, and (for a local file, whose requests have no
// method) whether the form posts. Every form submission (a click, submit(),
// requestSubmit(), in any frame) fires a trusted "formdata" event; its
// form's method and encoding are posted to the web view, where they arrive
// before the navigation's policy decision. Called with one object: the
// names of the window's message handlers.
(function(settings) {
'use strict';
const {channels} = settings;
// A message to the window; a kind it has no handler for is an error.
function post(kind, message) {
  window.webkit.messageHandlers[channels[kind]].postMessage(message);
}

// Labels of the replacement encoding: a form that names one first is sent
// in UTF-8, as is a form on a UTF-16 page.
const replacementLabels =
    new Set(['csiso2022kr', 'hz-gb-2312', 'iso-2022-cn', 'iso-2022-cn-ext', 'iso-2022-kr', 'replacement']);
function outputEncoding(encoding) {
  return /^utf-16/i.test(encoding) ? 'UTF-8' : encoding;
}

// Escape and Ctrl+W: the window closes by itself when the page does not
// even see them (a busy script), so it is told that the page did.
window.addEventListener('keydown', (event) => {
  if (!event.isTrusted) return;
  const modifiers = event.shiftKey || event.altKey || event.metaKey;
  if ((event.key === 'Escape' && !modifiers && !event.ctrlKey) ||
      (event.ctrlKey && !modifiers && (event.key === 'w' || event.key === 'W'))) {
    post('closeKeySeen', {});
  }
}, true);

// The page's own character encoding, in which its links' query strings
// are written.
if (window === window.top) post('page', {encoding: outputEncoding(document.characterSet)});

// The encoding the engine submits in: the first label of accept-charset
// that names an encoding, else the document's own.
function submissionEncoding(form) {
  // (Split where the engine splits: at spaces and commas only. A tab, which
  // the HTML standard counts as a separator too, the engine keeps in the label.)
  const labels = (form.acceptCharset || '').split(/[ ,]+/);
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
  setTimeout(() => {
    lastSubmit = null;
  });
}, true);

function submissionMethod(form) {
  const submitter = lastSubmit && lastSubmit.form === form ? lastSubmit.submitter : null;
  if (submitter && submitter.hasAttribute('formmethod')) return submitter.formMethod;
  return form.method;
}

// Where the submission goes, resolved: the window matches it with the
// navigation it decides on (a page's own new FormData(form) fires the same
// event for a form that is not submitted).
function submissionTarget(form) {
  const submitter = lastSubmit && lastSubmit.form === form ? lastSubmit.submitter : null;
  if (submitter && submitter.hasAttribute('formaction')) return submitter.formAction;
  return form.action;
}

// A submission's files are sent by name only: each file that has content
// becomes an empty file of the same name and type, so that its part tells
// the name and no file's content is ever read or sent. (The window cannot
// read a body that still holds a file's content the page made itself.)
function emptyFiles(formData) {
  const entries = Array.from(formData);
  if (!entries.some(([, value]) => value instanceof File && value.size > 0)) return;
  for (const [name] of entries) formData.delete(name);
  for (const [name, value] of entries) {
    formData.append(
        name,
        value instanceof File && value.size > 0 ?
            new File([], value.name, {type: value.type, lastModified: value.lastModified}) :
            value);
  }
}

// A form that submits into a new window without an opener (_blank does
// that by default) has its new window loaded by the browser itself, which
// first opens a connection to the form's server; with an opener the page's
// process loads it, and the request comes here to be captured like any
// other. The page's own rel comes back once this submission is under way.
function keepOpener(form) {
  const rel = form.getAttribute('rel');
  if (!['noopener', 'noreferrer'].some((token) => form.relList.contains(token)) && form.relList.contains('opener'))
    return;
  form.relList.remove('noopener', 'noreferrer');
  form.relList.add('opener');
  setTimeout(() => {
    if (rel === null)
      form.removeAttribute('rel');
    else
      form.setAttribute('rel', rel);
  });
}

// The messages: form with the event's number, the form's method ("get",
// "post" or "dialog"), its character encoding and its target, as the
// entries are gathered; filesEmptied with the event's number once the
// page's listeners have had them, at the end of the event's way, and no
// file keeps its content.
let events = 0;
window.addEventListener('formdata', (event) => {
  if (!event.isTrusted || !(event.target instanceof HTMLFormElement)) return;
  const form = event.target;
  const number = ++events;
  // (As text: a form's control named "action" or "method" stands in for
  // the form's own property of that name.)
  post('form', {
    number,
    method: String(submissionMethod(form)),
    encoding: String(submissionEncoding(form)),
    target: String(submissionTarget(form))
  });
  keepOpener(form);
  emptyFiles(event.formData);
  // Added now, it comes after every listener the page has so far; and
  // nothing the page adds while the event is under way comes after it.
  window.addEventListener('formdata', (last) => {
    if (last !== event) return;
    last.stopImmediatePropagation();
    keepOpener(form);  // again: the page's listeners may have changed rel
    emptyFiles(event.formData);
    post('filesEmptied', {number});
  }, {once: true});
}, true);
})
