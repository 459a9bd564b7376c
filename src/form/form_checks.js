// The built form's own checks: the form is not sent while a value is not
// valid. A field's message shows once the user has left it or pressed OK,
// and follows the value from then on; OK puts the focus on the first field
// that is not valid. (Cancel sends a form of its own, never held back.)
(function() {
'use strict';
const form = document.querySelector('form:not(#cancel)');
// A form's controls are also its properties by their names: a field named
// dataset or addEventListener would hide the form's own. So the form is
// read only through the prototypes' getters and methods.
const within = (root, selector) => Array.from(Element.prototype.querySelectorAll.call(root, selector));
const texts = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'dataset').get.call(form);
// A nested object's group is no field: its members are.
const fields = within(form, '[aria-describedby]:not(.object)');
const shown = new Set();
// A list's entry that is not valid (or that repeats one before it), which
// OK puts the focus on.
const offending = new WeakMap();

function message(text, count) {
  return text.replace('%d', String(count)).replace('%s', String(count));
}

// A decimal as a whole number and a power of ten ("0.0075": 75 and -4),
// so that multiples are exact where binary fractions are not. Very large
// or small exponents are no number a form means.
function decimal(text) {
  const parts = /^([-+]?)(\d*)(?:\.(\d*))?(?:[eE]([-+]?\d+))?$/.exec(text.trim());
  if (!parts || (parts[2] + (parts[3] || '')) === '') return null;
  const fraction = parts[3] || '';
  const exponent = Number(parts[4] || 0) - fraction.length;
  if (Math.abs(exponent) > 400) return null;
  return {digits: BigInt(parts[1] + parts[2] + fraction || '0'), exponent};
}

function isMultipleOf(value, step) {
  const a = decimal(value), b = decimal(step);
  if (!a || !b || b.digits === 0n) return Number.isInteger(Number(value) / Number(step));
  const scale = Math.min(a.exponent, b.exponent);
  const left = a.digits * 10n ** BigInt(a.exponent - scale);
  const right = b.digits * 10n ** BigInt(b.exponent - scale);
  return left % right === 0n;
}

// A pattern the browser cannot read matches nothing: the field is never
// valid, rather than never checked.
function matches(pattern, value) {
  try {
    return new RegExp(pattern, 'u').test(value);
  } catch (error) {
    return false;
  }
}

// RFC 3339's full-date and full-time (its offset required; a leap second
// only at 23:59:60 UTC).
function isDate(v) {
  const parts = /^(\d{4})-(\d{2})-(\d{2})$/.exec(v);
  if (!parts) return false;
  const [year, month, day] = parts.slice(1).map(Number);
  const leap = (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
  const days = [31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
  return month >= 1 && month <= 12 && day >= 1 && day <= days[month - 1];
}
function isTime(v) {
  const parts = /^(\d{2}):(\d{2}):(\d{2})(\.\d+)?([Zz]|([+-])(\d{2}):(\d{2}))$/.exec(v);
  if (!parts) return false;
  const [hour, minute, second] = parts.slice(1, 4).map(Number);
  const offset = parts[6] ? (parts[6] === '+' ? 1 : -1) * (Number(parts[7]) * 60 + Number(parts[8])) : 0;
  if (hour > 23 || minute > 59 || second > 60 || (parts[7] && (Number(parts[7]) > 23 || Number(parts[8]) > 59)))
    return false;
  return second < 60 || (((hour * 60 + minute - offset) % 1440) + 1440) % 1440 === 23 * 60 + 59;
}

// The formats a schema names that a form can check (the standard's
// definitions: RFC 2673's dotted quad without leading zeros, RFC 4291 as
// the web's own address parser reads it, RFC 1123's host names, RFC 4122,
// RFC 3339's durations, ECMA-262's expressions), each with an example the
// message shows.
const formats = {
  date: ['2024-05-01', isDate],
  time: ['10:30:00+02:00', isTime],
  'date-time': [
    '2024-05-01T10:30:00+02:00',
    (v) => {
      const parts = /^([^Tt]*)[Tt](.*)$/.exec(v);
      return parts !== null && isDate(parts[1]) && isTime(parts[2]);
    }
  ],
  ipv4: ['192.0.2.1', (v) => /^(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)(\.(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)){3}$/.test(v)],
  ipv6: [
    '2001:db8::1',
    (v) => {
      if (!/^[0-9A-Fa-f:.]+$/.test(v)) return false;
      try {
        return new URL('http://[' + v + ']/').hostname !== '';
      } catch (error) {
        return false;
      }
    }
  ],
  hostname: [
    'host.example.org',
    // (A label with "--" third and fourth is an A-label's "xn--" only.)
    (v) => v.length <= 253 &&
        v.split('.').every(
            (label) => /^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$/.test(label) &&
                (!/^..--/.test(label) || /^xn--/i.test(label)))
  ],
  uuid: [
    '123e4567-e89b-12d3-a456-426614174000',
    (v) => /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i.test(v)
  ],
  duration: [
    'P1DT12H',
    (v) => {
      const time = 'T(\\d+H(\\d+M(\\d+S)?)?|\\d+M(\\d+S)?|\\d+S)';
      const date = '(\\d+D|\\d+M(\\d+D)?|\\d+Y(\\d+M(\\d+D)?)?)';
      return new RegExp('^P(' + date + '(' + time + ')?|' + time + '|\\d+W)$').test(v);
    }
  ],
  regex: [
    '^[a-z]+$',
    (v) => {
      try {
        return new RegExp(v, 'u') !== null;
      } catch (error) {
        return false;
      }
    }
  ]
};

// How many values a group or a list sends.
function itemCount(field, controls) {
  if (field.localName === 'select') return field.selectedOptions.length;
  if (field.hasAttribute('data-list')) return controls.length;
  if (field.hasAttribute('data-rows') || field.hasAttribute('data-records'))
    return field.querySelectorAll(':scope > ol.items > li').length;
  return controls.filter((control) => control.checked || control.type === 'hidden').length;
}

// What is wrong with the count or the repeats of a list inside an entry
// (its values' own checks are the entry's), and where: a value that comes
// again, or the list's first value or its Add button. None at all is no list.
// (Rows inside an entry: their names, each once.)
function innerListProblem(inner) {
  const rows = inner.classList.contains('member-rows');
  const inputs = Array.from(inner.querySelectorAll(
      rows ? ':scope > ol.pairs > li > input.name' : ':scope > ol.values > li > :is(input, select)'));
  const first = inputs[0] || inner.querySelector(':scope > button.add');
  const data = inner.dataset;
  if (inputs.length > 0 || inner.hasAttribute('data-required-member')) {
    if (data.minItems !== undefined && inputs.length < Number(data.minItems))
      return {said: message(texts.tooFew, data.minItems), at: first};
    if (data.maxItems !== undefined && inputs.length > Number(data.maxItems))
      return {said: message(texts.tooMany, data.maxItems), at: first};
  }
  const seen = new Set();
  for (const input of inputs) {
    const value = input.type === 'number' ? String(Number(input.value)) : input.value;
    if ((rows || inner.hasAttribute('data-unique')) && seen.has(value)) return {said: texts.notUnique, at: input};
    seen.add(value);
  }
  return null;
}

// A schema's checks of a value the user gave: a pattern found anywhere in
// it, a whole number, bounds that exclude themselves, a multiple.
function schemaProblem(field, controls) {
  const data = field.dataset;
  if (data.minItems !== undefined || data.maxItems !== undefined) {
    const count = itemCount(field, controls);
    // No choice at all is no list, unless the list must be there.
    if (count > 0 || field.hasAttribute('data-present')) {
      if (data.minItems !== undefined && count < Number(data.minItems))
        return data.invalid || message(texts.tooFew, data.minItems);
      if (data.maxItems !== undefined && count > Number(data.maxItems))
        return data.invalid || message(texts.tooMany, data.maxItems);
    }
  }
  if (field.localName === 'fieldset' || field.localName === 'select' || field.value === '') return '';
  const value = field.value;
  if (data.pattern !== undefined && !matches(data.pattern, value)) return data.invalid || texts.noMatch;
  const format = data.format !== undefined && formats[data.format];
  if (format && !format[1](value)) return data.invalid || texts.notFormat.replace('%s', format[0]);
  if (data.whole !== undefined && !Number.isInteger(Number(value))) return data.invalid || texts.notWhole;
  if (data.exclusiveMin !== undefined && !(Number(value) > Number(data.exclusiveMin)))
    return data.invalid || message(texts.tooLow, data.exclusiveMin);
  if (data.exclusiveMax !== undefined && !(Number(value) < Number(data.exclusiveMax)))
    return data.invalid || message(texts.tooHigh, data.exclusiveMax);
  if (data.multipleOf !== undefined && !isMultipleOf(value, data.multipleOf))
    return data.invalid || message(texts.notMultiple, data.multipleOf);
  return '';
}

// The controls a field's value comes from: itself, or a group's buttons
// (or chosen paths).
function controlsOf(field) {
  return field.localName === 'fieldset' ?
      Array.from(field.querySelectorAll('input, select[data-member], textarea[data-member]')) :
      [field];
}

// Why the field is not valid, or '' when it is.
function problem(field) {
  // An alternative not chosen is neither sent nor checked.
  if (field.matches(':disabled')) return '';
  const controls = controlsOf(field);
  // A group is filled when one of its boxes is checked, or (files) when it
  // holds a chosen path.
  if (field.hasAttribute('data-required') && !controls.some((control) => control.checked || control.type === 'hidden'))
    return field.dataset.invalid || texts.chooseOne;
  const invalid = controls.find((control) => !control.checkValidity());
  const entries =
      field.hasAttribute('data-list') || field.hasAttribute('data-rows') || field.hasAttribute('data-records');
  if (invalid) {
    if (entries) offending.set(field, invalid);
    return field.dataset.invalid || invalid.validationMessage;
  }
  // A list the user edits: each entry's checks, then the list's own.
  // (Rows: each name once; a list of objects: each object once.)
  if (entries) {
    offending.delete(field);
    const seen = new Set();
    const rows = field.hasAttribute('data-rows'), records = field.hasAttribute('data-records');
    for (const entry of controls) {
      if (entry.type === 'hidden') continue;
      let said = problem(entry);
      const value = entry.type === 'number' ? String(Number(entry.value)) : entry.value;
      // (A row's name, not one of rows inside the row's object.)
      const once = rows ?
          entry.classList.contains('name') && entry.parentElement.parentElement.parentElement === field :
          !records && field.hasAttribute('data-unique');
      if (!said && once && seen.has(value)) said = texts.notUnique;
      if (once) seen.add(value);
      if (said) {
        offending.set(field, entry);
        return field.dataset.invalid || said;
      }
    }
    // A list inside an entry: how many values it has, each once.
    for (const inner of field.querySelectorAll('fieldset.member-list:enabled, fieldset.member-rows:enabled')) {
      const wrong = innerListProblem(inner);
      if (wrong) {
        offending.set(field, wrong.at);
        return field.dataset.invalid || wrong.said;
      }
    }
    if (records && field.hasAttribute('data-unique')) {
      const objects = new Set();
      const valueOf = (control) => control.localName === 'fieldset' ?
          Array.from(control.querySelectorAll('input, select, textarea'), (input) => input.value).join('\u0002') :
          control.type === 'checkbox' ? String(control.checked) :
                                        control.value;
      for (const entry of field.querySelectorAll(':scope > ol.items > li')) {
        const object = Array.from(entry.querySelectorAll('[data-member]'), valueOf).join('\u0001');
        if (objects.has(object)) {
          offending.set(field, entry.querySelector('[data-member]'));
          return field.dataset.invalid || texts.notUnique;
        }
        objects.add(object);
      }
    }
    return schemaProblem(field, controls);
  }
  // A schema's part asked for as JSON text.
  if (field.hasAttribute('data-json') && field.value.trim() !== '') {
    try {
      JSON.parse(field.value);
    } catch (error) {
      return field.dataset.invalid || texts.notJson;
    }
  }
  // A date or a time: what the field read in what the user wrote.
  const unread = field.getAttribute('data-date-problem');
  if (unread) return field.dataset.invalid || unread;
  // Lengths count characters, not UTF-16 units, and count a value the
  // user has not touched too.
  if (field.localName !== 'fieldset' && field.value !== '') {
    const length = [...field.value].length;
    const least = field.dataset.minlength, most = field.dataset.maxlength;
    if (least !== undefined && length < Number(least)) return field.dataset.invalid || message(texts.tooShort, least);
    if (most !== undefined && length > Number(most)) return field.dataset.invalid || message(texts.tooLong, most);
  }
  return schemaProblem(field, controls) || pathProblem(field);
}

// A path as the caller's script needs it: one typed relative is in the
// caller's folder, "~" is the home.
function whole(path) {
  if (path === '' || path.startsWith('/')) return path;
  if ((path === '~' || path.startsWith('~/')) && texts.home) return texts.home.replace(/\/$/, '') + path.slice(1);
  if (!texts.folder || path.startsWith('~')) return path;
  return texts.folder.replace(/\/$/, '') + '/' + path.replace(/^(\.\/)+/, '');
}

// A path field's paths as the form will send them, one a line ('' for none).
// (A font field's button is a chooser's too, but a font is no path.)
const pathFields = fields.filter(
    (field) =>
        Element.prototype.querySelector.call(form, 'button[data-for="' + field.id + '"]:not([data-choose=font])'));
function pathsOf(field) {
  if (field.localName === 'input') return whole(field.value);
  return within(field, 'input[type=hidden]').map((entry) => entry.value).join('\n');
}

// What the window found at a path field's paths, once it has looked at
// these paths; a file to write that is there already is a problem until
// the user has been asked (OK again replaces it).
function pathProblem(field) {
  const paths = pathsOf(field);
  if (paths === '' || field.getAttribute('data-checked-paths') !== paths) return '';
  const found = field.getAttribute('data-path-problem');
  if (found === 'exists' && field.getAttribute('data-replace-shown') === paths) return '';
  const text = {
    'no-file': texts.noFile,
    'no-folder': texts.noFolder,
    'not-a-file': texts.notAFile,
    'not-a-folder': texts.notAFolder,
    'no-parent': texts.noParent,
    'exists': texts.replace
  }[found];
  return text ? field.dataset.invalid || text : '';
}

// A switch among a schema's alternatives shows the chosen one's fields; the
// others are disabled (neither sent nor checked) and keep what was typed.
for (const choice of within(form, 'select.alternatives')) {
  const follow = () => {
    for (const block of within(form, 'fieldset.alternative[data-switch="' + choice.id + '"]')) {
      const on = block.dataset.alternative === choice.value;
      block.hidden = !on;
      block.disabled = !on;
    }
  };
  choice.addEventListener('change', follow);
  follow();
}

// The fields a "then" or "else" adds show while its "if" holds, or does
// not, for the values typed: a value among those named (an empty one is
// no value, and passes, as JSON Schema has it), a member there.
const conditionals = within(form, 'fieldset.conditional');
function holds(test) {
  const controls =
      within(form, '[name]').filter((control) => control.name === test.field && !control.matches(':disabled'));
  const checked = controls.filter((control) => control.type === 'checkbox' || control.type === 'radio');
  let value = controls.length > 0 ? controls[0].value : '';
  if (checked.length > 0) {
    const on = checked.find((control) => control.checked);
    value = controls[0].type === 'checkbox' ? String(Boolean(on)) : on ? on.value : '';
  }
  // A member is there when it is sent: an unticked box that may be absent
  // is not, an empty field only where it is the empty text or null it was.
  if (test.filled) {
    if (controls.length > 0 && controls[0].type === 'checkbox') return value === 'true';
    return value !== '' || controls.some((control) => control.hasAttribute('data-empty-is-member'));
  }
  // An empty field is no member (the test passes), or null where it says so.
  if (value === '') return test.empty === '' || test.in.includes(test.empty);
  return test.in.includes(value);
}
function followConditions() {
  for (const block of conditionals) {
    const when = JSON.parse(block.dataset.when);
    const on = when.tests.every(holds) === when.holds;
    block.hidden = !on;
    block.disabled = !on;
  }
}
if (conditionals.length > 0) {
  for (const kind of ['input', 'change']) form.addEventListener(kind, followConditions);
  followConditions();
}

function show(field) {
  // The window's check of the whole schema may have found more, which
  // holds until the field changes or OK is pressed again.
  const text = problem(field) || field.getAttribute('data-schema-problem') || '';
  const box = document.getElementById(field.id + '-error');
  box.textContent = text;
  box.hidden = text === '';
  // Said, never left to the engine: it calls an empty required field
  // invalid before the user has typed anything.
  field.setAttribute('aria-invalid', text === '' ? 'false' : 'true');
  return text === '';
}

for (const field of fields) {
  const owner = (event) => fields.find(
      (candidate) =>
          candidate === event.target || (candidate.localName === 'fieldset' && candidate.contains(event.target)));
  field.addEventListener('focusout', (event) => {
    const left = owner(event);
    // A group is left when the focus goes outside it.
    if (left.localName === 'fieldset' && left.contains(event.relatedTarget)) return;
    shown.add(left);
    show(left);
  });
  for (const kind of ['input', 'change'])
    field.addEventListener(kind, (event) => {
      const at = owner(event);
      // (A text's "change" comes when it is left, not when it is changed.)
      if (kind === 'input' && at.hasAttribute('data-schema-problem')) {
        at.removeAttribute('data-schema-problem');
        show(at);
      }
      if (shown.has(at)) show(at);
    });
}

// The button that sent the form ({submitter}) while the window looks at
// its paths.
let waiting = null;
document.addEventListener('formsnare-paths-checked', () => {
  for (const field of pathFields) field.removeAttribute('data-paths-to-check');
  const pressed = waiting;
  waiting = null;
  if (pressed) HTMLFormElement.prototype.requestSubmit.call(form, pressed.submitter);
});

// What a sent form carries whole: paths.
function complete() {
  for (const input of within(form, '.path input[type=text]')) input.value = whole(input.value);
}

EventTarget.prototype.addEventListener.call(form, 'submit', (event) => {
  // A button of the caller's that sends the form as it is ("Skip").
  if (event.submitter && event.submitter.formNoValidate) {
    complete();
    return;
  }
  const problems = document.getElementById('formsnare-problems');
  problems.hidden = true;
  problems.textContent = '';
  let first = null;
  for (const field of fields) {
    field.removeAttribute('data-schema-problem');
    shown.add(field);
    if (!show(field) && !first) first = field;
  }
  // Paths the window has not looked at yet: it looks, and OK is pressed
  // again once it has said.
  const unchecked = first ?
      [] :
      pathFields.filter(
          (field) => pathsOf(field) !== '' && field.getAttribute('data-checked-paths') !== pathsOf(field));
  if (!first && unchecked.length === 0) {
    complete();
    return;
  }
  event.preventDefault();
  if (!first) {
    for (const field of unchecked) field.setAttribute('data-paths-to-check', pathsOf(field));
    waiting = {submitter: event.submitter};
    document.dispatchEvent(new Event('formsnare-check-paths'));
    return;
  }
  // A file to write that is there: the user has been asked now.
  for (const field of pathFields)
    if (field.getAttribute('data-path-problem') === 'exists' &&
        field.getAttribute('data-checked-paths') === pathsOf(field))
      field.setAttribute('data-replace-shown', pathsOf(field));
  // Said, not only shown: how many fields need mending (a status region).
  const count = fields.filter((field) => field.getAttribute('aria-invalid') === 'true').length;
  const status = document.getElementById('formsnare-status');
  status.textContent = '';
  requestAnimationFrame(() => {
    status.textContent = count === 1 ? texts.oneToMend : message(texts.someToMend, count);
  });
  // A group's first box; a list of chosen files has its button.
  const target = offending.get(first) ||
      (first.localName === 'fieldset' ? first.querySelector('input:not([type=hidden]), button') : first);
  // One in a folded level is shown first.
  for (let level = target.closest('details'); level; level = level.parentElement.closest('details')) level.open = true;
  target.focus();
});

// --timeout: the time left, from the end the window sets on the form (a
// moment on the wall clock, set again when the user asks for more time);
// a screen reader hears of it once, 20 seconds before the end.
const timeLeft = document.getElementById('formsnare-time-left');
if (timeLeft) {
  let warned = false;
  const tick = () => {
    const deadline = Number(form.getAttribute('data-deadline'));
    if (!deadline) return;
    const seconds = Math.max(0, Math.ceil((deadline - Date.now()) / 1000));
    const shown = Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0');
    timeLeft.textContent = texts.closesIn.replace('%s', shown);
    timeLeft.hidden = false;
    const soon = seconds <= 20;
    timeLeft.classList.toggle('soon', soon);
    if (soon && !warned) document.getElementById('formsnare-status').textContent = message(texts.closingSoon, seconds);
    warned = soon;
  };
  tick();
  setInterval(tick, 250);
  const more = Element.prototype.querySelector.call(form, 'button.more-time');
  if (more) more.addEventListener('click', () => document.dispatchEvent(new Event('formsnare-more-time')));
}

// Ctrl+Return sends the form from any of its controls, a text area or a
// list too, as OK does (and is checked as OK's is). Return in a one-line
// field presses OK too, also when a button of the caller's comes first
// (the engine would press that one); with no OK, neither sends anything.
const ok = Element.prototype.querySelector.call(form, 'button.ok');
const pressedFirst = Element.prototype.querySelector.call(form, 'button[type=submit]:not([form])');
EventTarget.prototype.addEventListener.call(form, 'keydown', (event) => {
  if (event.key !== 'Enter' || event.altKey || event.shiftKey || event.metaKey) return;
  if (!event.ctrlKey && (event.target.localName !== 'input' || (ok && pressedFirst === ok))) return;
  event.preventDefault();
  if (ok) HTMLFormElement.prototype.requestSubmit.call(form, ok);
});
})();
