// Runs in the top frame of the capture window, in the capture script's own
// world: what a dialog does that a web page alone does not. Called with one
// object: the fields to fill in (--fill, a list of [name, value]), whether
// to report the page's own size, whether the page is the program's own
// form, whose file and folder fields get the window's chooser, and the
// names of the window's message handlers.
(function(settings) {
'use strict';
const {fills, reportSize, pathChoosers, timeLimit, channels} = settings;
// A message to the window; a kind it has no handler for is an error.
function post(kind, message) {
  window.webkit.messageHandlers[channels[kind]].postMessage(message);
}

// --fill: the page's controls get the caller's values before the page is
// first shown, with the events a user's typing would give. An empty value
// clears a check box or radio button.
function prefill() {
  for (const [name, value] of fills) {
    const controls = Array.from(document.getElementsByName(name));
    // A name the page does not have is most likely misspelt: say so.
    if (controls.length === 0) post('unfilled', {name});
    for (const control of controls) {
      const tag = control.localName;
      if (tag === 'select') {
        const option = Array.from(control.options).find((o) => o.value === value);
        if (!option) continue;
        option.selected = true;
      } else if (tag === 'textarea') {
        control.value = value;
      } else if (tag === 'input') {
        const type = control.type;
        if (type === 'checkbox' || type === 'radio') {
          // An empty value clears the box (or the group's button).
          if (value === '') {
            if (!control.checked) continue;
            control.checked = false;
          } else {
            if (control.value !== value) continue;
            control.checked = true;
          }
        } else if (['file', 'submit', 'reset', 'button', 'image'].includes(type)) {
          continue;
        } else {
          control.value = value;
        }
      } else {
        continue;
      }
      control.dispatchEvent(new Event('input', {bubbles: true}));
      control.dispatchEvent(new Event('change', {bubbles: true}));
    }
  }
}

// A radio button is a stop when it is its group's checked one, or the
// group's first when none is checked.
function radioIsStop(radio) {
  if (!radio.name) return true;
  const group = Array.from(document.getElementsByName(radio.name))
                    .filter((other) => other.type === 'radio' && other.form === radio.form);
  const checked = group.find((other) => other.checked);
  return checked ? checked === radio : group[0] === radio;
}

// The controls Tab moves through, in tab order: positive tabindex values
// first, in their order, then the rest in document order.
function tabStops() {
  const candidates = document.querySelectorAll(
      'a[href], input:not([type=hidden]), select, textarea, button, [tabindex], [contenteditable=""], ' +
      '[contenteditable=true]');
  const stops = Array.from(candidates)
                    .filter(
                        (element) => !element.disabled && element.tabIndex >= 0 &&
                            element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden' &&
                            !(element.localName === 'input' && element.type === 'radio' && !radioIsStop(element)));
  const rank = (element) => (element.tabIndex > 0 ? element.tabIndex : Infinity);
  return stops.map((element, at) => [element, at])
      .sort((a, b) => rank(a[0]) - rank(b[0]) || a[1] - b[1])
      .map(([element]) => element);
}

// A page that puts the focus nowhere (no autofocus, no script) gets it in
// its first form control, so that typing goes into the form and a screen
// reader has something to announce. Two frames after load: autofocus and
// the page's own load handlers come first.
function focusFirstControl() {
  const active = document.activeElement;
  if (active && active !== document.body && active !== document.documentElement) return;
  const first = tabStops().find((element) => element.matches('input, select, textarea, button'));
  if (first) first.focus();
}

// Tab and Shift+Tab go round the page's controls, without a stop outside
// the page after the last one (a radio group is one stop).
function wrapTab(event) {
  // (Shift+Tab may come as another key name, but always with Tab's code.)
  const tab = event.key === 'Tab' || event.keyCode === 9;
  if (!tab || event.ctrlKey || event.altKey || event.metaKey || event.defaultPrevented) return;
  const stops = tabStops();
  if (stops.length === 0) return;
  const at = stops.indexOf(document.activeElement);
  if (event.shiftKey && at === 0) {
    stops[stops.length - 1].focus();
  } else if (!event.shiftKey && at === stops.length - 1) {
    stops[0].focus();
  } else {
    return;
  }
  event.preventDefault();
}

// --fit: the size the page would like, its widest line up to what the
// screen holds, and its height at that width.
function preferredSize() {
  const root = document.documentElement;
  const saved = root.getAttribute('style');
  root.style.width = 'max-content';
  // Content placed by position has no max-content width: take what it spans.
  const natural = Math.max(Math.ceil(root.getBoundingClientRect().width), root.scrollWidth);
  const width = Math.min(natural, screen.availWidth);
  root.style.width = width + 'px';
  // (Not scrollHeight: it is never less than the window's height.)
  const height = Math.ceil(root.getBoundingClientRect().height);
  if (saved === null)
    root.removeAttribute('style');
  else
    root.setAttribute('style', saved);
  return [width, height];
}

// The size the page would like, and then each height it grows to (a form's
// messages under its fields): the window decides what it follows.
function reportSizes() {
  const [width, height] = preferredSize();
  post('size', {width, height});
  let reported = height;
  new ResizeObserver(() => {
    const now = Math.ceil(document.documentElement.getBoundingClientRect().height);
    if (now <= reported) return;
    reported = now;
    post('size', {width, height: now});
  }).observe(document.documentElement);
}

if (document.readyState === 'loading')
  document.addEventListener('DOMContentLoaded', prefill);
else
  prefill();
// Bubbling: the page's own listeners come first and may take the key.
window.addEventListener('keydown', wrapTab);
// The keys typed so far can come once the focus is placed: two frames
// after load, or a second after the document is parsed when some part of
// the page is still loading (a slow image must not hold the keys).
let ready = false;
function readyForKeys() {
  if (ready) return;
  ready = true;
  focusFirstControl();
  post('ready', {});
}
document.addEventListener('DOMContentLoaded', () => setTimeout(readyForKeys, 1000));
window.addEventListener('load', () => {
  requestAnimationFrame(() => requestAnimationFrame(() => {
                          readyForKeys();
                          if (reportSize) reportSizes();
                        }));
});

// The program's own form: a file or folder field's button asks the window
// for its chooser; the window hands the chosen full paths back here.
if (pathChoosers) {
  document.addEventListener('click', (event) => {
    const button = event.target.closest && event.target.closest('button[data-choose]');
    if (!button) return;
    const field = document.getElementById(button.dataset.for);
    if (!field) return;
    const current =
        field.localName === 'input' ? field.value : (field.querySelector('input[type=hidden]') || {value: ''}).value;
    post('choose', {
      field: field.id,
      mode: button.dataset.choose || '',
      accept: button.dataset.accept || '',
      current,
      title: button.dataset.title || ''
    });
  });
  globalThis.formsnareChosen = (id, paths) => {
    const field = document.getElementById(id);
    if (!field) return;
    if (field.localName === 'input') {
      field.value = paths[0];
    } else {
      // Several files: one entry each under the field's name, listed.
      const list = field.querySelector('ul.paths');
      list.replaceChildren(...paths.map((path) => {
        const item = document.createElement('li');
        const entry = document.createElement('input');
        entry.type = 'hidden';
        entry.name = field.dataset.name;
        entry.value = path;
        item.append(entry, path);
        return item;
      }));
    }
    // The chooser has asked whether to replace a file chosen to write.
    const button = document.querySelector('button[data-for="' + id + '"]');
    if (button && button.dataset.choose === 'save') field.setAttribute('data-replace-shown', paths[0]);
    field.dispatchEvent(new Event('input', {bubbles: true}));
    field.dispatchEvent(new Event('change', {bubbles: true}));
    (field.localName === 'input' ? field : field.querySelector('button')).focus();
  };

  // --timeout: the form shows the time left from the end this sets on it
  // (a moment on the wall clock), and its More time button asks for more.
  if (timeLimit) {
    let deadline = timeLimit.deadline;
    const mark = () => {
      const form = document.querySelector('form:not(#cancel)');
      if (form) form.setAttribute('data-deadline', String(deadline));
    };
    document.addEventListener('DOMContentLoaded', mark);
    globalThis.formsnareTimeLeft = (end) => {
      deadline = end;
      mark();
    };
    document.addEventListener('formsnare-more-time', () => post('moreTime', {}));
  }

  // --listen: the caller's updates of the open form, each checked by the
  // window before it comes. A field is found by its name; each change comes
  // with the events a user's would, so that the form's checks follow it.
  globalThis.formsnareUpdate = (update) => {
    const form = document.querySelector('form:not(#cancel)');
    const controls = (name) => Array.from(form.querySelectorAll('[name]')).filter((control) => control.name === name);
    // The control or group that describes a field: its message and state
    // (a date's hidden entry is shown in a field of its own).
    const fieldOf = (control) => control.closest('fieldset.group:not(.object)') ||
        (control.dataset.shownIn && document.getElementById(control.dataset.shownIn)) || control;
    const each = (names, apply) => {
      for (const [name, value] of Object.entries(names || {})) {
        const found = controls(name);
        if (found.length === 0)
          post('notInForm', {name});
        else
          apply(found, value);
      }
    };
    const changed = (control) => {
      control.dispatchEvent(new Event('input', {bubbles: true}));
      control.dispatchEvent(new Event('change', {bubbles: true}));
    };
    // New choices first: a value set in the same update may be one of them.
    each(update.choices, (found, list) => {
      const pairs = list.map((choice) => (typeof choice === 'string' ? [choice, choice] : choice));
      for (const control of found) {
        const box =
            control.getAttribute('aria-controls') && document.getElementById(control.getAttribute('aria-controls'));
        if (control.localName === 'select') {
          const kept = control.value;
          const empty = Array.from(control.options).filter((option) => option.value === '' && option.label === '');
          control.replaceChildren(
              ...empty, ...pairs.map(([value, label]) => new Option(label, value, false, value === kept)));
          changed(control);
        } else if (box) {
          box.replaceChildren(...pairs.map(([value, label], index) => {
            const entry = document.createElement('li');
            entry.setAttribute('role', 'option');
            entry.setAttribute('aria-selected', 'false');
            entry.id = control.id + '-choice-' + (index + 1);
            entry.setAttribute('data-value', value);
            entry.textContent = label;
            return entry;
          }));
        }
      }
    });
    each(update.set, (found, value) => {
      for (const control of found) {
        if (control.type === 'checkbox' || control.type === 'radio')
          control.checked = control.value === value;
        else if (control.type !== 'hidden' || !control.closest('ul.paths'))
          control.value = value;
        changed(control);
      }
    });
    each(update.message, (found, text) => {
      const box = document.getElementById(fieldOf(found[0]).id + '-error');
      if (!box) return;
      box.textContent = text;
      box.hidden = text === '';
    });
    // What the window's check of the whole schema found: at each field, till
    // it changes or OK is pressed again; above the buttons, what belongs to
    // no one field (or to one the page shows no message for).
    if (update.invalid) {
      const above = update.problems.slice();
      let first = null;
      let count = 0;
      for (const [name, text] of Object.entries(update.invalid)) {
        // (Of a switch's alternatives, which share a name, the chosen one's.)
        const found = controls(name).filter((control) => !control.matches(':disabled'));
        const field = found.length > 0 ? fieldOf(found[0]) : null;
        const box = field && document.getElementById(field.id + '-error');
        if (!box) {
          above.push(text);
          continue;
        }
        field.setAttribute('data-schema-problem', text);
        field.setAttribute('aria-invalid', 'true');
        box.textContent = text;
        box.hidden = false;
        // The first in the form's order takes the focus.
        if (!first || (field.compareDocumentPosition(first) & Node.DOCUMENT_POSITION_FOLLOWING)) first = field;
        ++count;
      }
      const problems = document.getElementById('formsnare-problems');
      problems.textContent = above.join(' ');
      problems.hidden = above.length === 0;
      const status = document.getElementById('formsnare-status');
      status.textContent = above.length > 0 ? above.join(' ') :
          count === 1                       ? form.getAttribute('data-one-to-mend') :
                                              form.getAttribute('data-some-to-mend').replace('%d', count);
      if (first) {
        const target = first.localName === 'fieldset' ? first.querySelector('input, textarea, select, button') : first;
        // One in a folded level (an object that holds itself) is shown first.
        for (let level = target.closest('details'); level; level = level.parentElement.closest('details'))
          level.open = true;
        target.focus();
      }
    }
    each(update.enable, (found, on) => {
      for (const control of found) {
        fieldOf(control).disabled = !on;
        control.disabled = !on;
      }
    });
    const ok = form.querySelector('button.ok');
    if (update.end === 'ok' && ok) {
      form.requestSubmit(ok);
    } else if (update.end === 'cancel') {
      const cancel = document.querySelector('button.cancel');
      if (cancel) document.getElementById('cancel').requestSubmit(cancel);
    }
  };

  // The form's script asks, when OK is pressed, whether its paths are what
  // their fields ask for (data-paths-to-check: the paths, one a line); the
  // window looks, and each field gets the answer for those paths.
  document.addEventListener('formsnare-check-paths', () => {
    const asked = Array.from(document.querySelectorAll('[data-paths-to-check]'), (field) => {
      const button = document.querySelector('button[data-for="' + field.id + '"]');
      return {
        field: field.id,
        kind: button ? button.dataset.choose : '',
        paths: field.getAttribute('data-paths-to-check').split('\n')
      };
    });
    post('checkPaths', {paths: JSON.stringify(asked)});
  });
  globalThis.formsnarePathsChecked = (answers) => {
    for (const answer of answers) {
      const field = document.getElementById(answer.field);
      if (!field) continue;
      field.setAttribute('data-checked-paths', answer.paths.join('\n'));
      field.setAttribute('data-path-problem', answer.problem);
    }
    document.dispatchEvent(new Event('formsnare-paths-checked'));
  };
}
})
