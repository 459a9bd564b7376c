// Dates and times as the user's locale writes them, each in one field:
// typing moves on from the day to the month to the year (and from the hour
// to the minutes) by itself, the field reads what the user wrote however
// the parts are separated, and writes it as the locale does once the user
// leaves it. The field's hidden entry holds what the form sends, as ISO
// 8601 writes it; what cannot be read is said, for the form's checks, in
// the field's data-date-problem.
(function() {
'use strict';
const form = document.querySelector('form:not(#cancel)');
const within = (root, selector) => Array.from(Element.prototype.querySelectorAll.call(root, selector));
const texts = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'dataset').get.call(form);
const fields = within(form, 'input[data-date]');
if (fields.length === 0) return;

// The numbers a date or a time is written with: how many digits each has
// at most, and its range.
const numbers = {
  d: {size: 2, most: 31},
  m: {size: 2, most: 12},
  Y: {size: 4, most: 9999},
  H: {size: 2, most: 23},
  I: {size: 2, most: 12},
  M: {size: 2, most: 59},
  S: {size: 2, most: 59}
};

// A format's pieces: {part: 'd'} for a number (or 'p', the half of the
// day), {text: '.'} for what the locale writes between them.
function pieces(format) {
  const out = [];
  for (let at = 0; at < format.length;) {
    if (format[at] === '%') {
      out.push({part: format[at + 1]});
      at += 2;
    } else {
      const next = format.indexOf('%', at);
      const end = next < 0 ? format.length : next;
      out.push({text: format.slice(at, end)});
      at = end;
    }
  }
  return out;
}

const dateFormat = pieces(texts.dateFormat);
function formatOf(kind, seconds) {
  const time = pieces(seconds ? texts.timeSecondsFormat : texts.timeFormat);
  if (kind === 'date') return dateFormat;
  if (kind === 'time') return time;
  return dateFormat.concat([{text: ' '}], time);
}

// The locale's own marks between the parts (年, 時), which are letters too.
const marks = (texts.dateFormat + texts.timeSecondsFormat).replace(/%./g, '');

const pad = (number) => String(number).padStart(2, '0');

function written(format, values) {
  return format.map((piece) => (piece.text !== undefined ? piece.text : values[piece.part])).join('');
}

// The parts named by the letters the user's language writes them with.
const letters = (() => {
  let words = texts.dateLetters.split(' ');
  if (words.length !== 6) words = ['DD', 'MM', 'YYYY', 'hh', 'mm', 'ss'];
  const [d, m, Y, hour, M, S] = words;
  return {d, m, Y, H: hour, I: hour, M, S, p: texts.am + '/' + texts.pm};
})();

// A field's step in seconds (days for a date), when the caller gave one.
function stepOf(field) {
  const step = Number(field.dataset.step);
  return field.dataset.step !== undefined && Number.isFinite(step) && step > 0 ? step : null;
}

// A time with seconds is written with them; one with a step of less than a
// minute is typed with them.
function withSeconds(field) {
  const step = stepOf(field);
  return field.dataset.date !== 'date' && step !== null && step % 60 !== 0;
}

const placeholder = (field) => written(formatOf(field.dataset.date, withSeconds(field)), letters);

// A value as the form sends it, in parts ({} when it is none).
function partsOf(kind, value) {
  const date = '(\\d{4})-(\\d\\d)-(\\d\\d)', time = '(\\d\\d):(\\d\\d)(?::(\\d\\d(?:\\.\\d+)?))?';
  const pattern = kind === 'date' ? date : kind === 'time' ? time : date + '[T ]' + time;
  const found = new RegExp('^' + pattern + '$').exec(value);
  if (!found) return null;
  const numbers = found.slice(1);
  const parts = {};
  if (kind !== 'time') [parts.Y, parts.m, parts.d] = numbers.splice(0, 3);
  if (kind !== 'date') {
    [parts.H, parts.M, parts.S] = numbers;
    const hour = Number(parts.H);
    parts.I = pad(hour % 12 || 12);
    parts.p = hour < 12 ? texts.am : texts.pm;
  }
  return parts;
}

// A value as the field shows it; one it cannot read, as it is.
function shown(kind, value) {
  const parts = partsOf(kind, value);
  return parts ? written(formatOf(kind, parts.S !== undefined), parts) : value;
}

// The half of the day a word names ("p", "PM"), or null.
function halfOfDay(word) {
  const typed = word.toLowerCase();
  for (const [name, half] of [[texts.am, 'am'], [texts.pm, 'pm']])
    if (name !== '' && name.toLowerCase().startsWith(typed)) return half;
  return null;
}

const daysIn = (month, year) => new Date(Date.UTC(2000, month, 0)).getUTCDate() -
    (month === 2 && !(year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0)) ? 1 : 0);

function notWritten(field) {
  const text = {date: texts.notADate, time: texts.notATime, datetime: texts.notADateTime}[field.dataset.date];
  return text.replace('%s', placeholder(field));
}

// The date's numbers, in the locale's order: one run of digits is cut as
// the locale orders its parts ("18122026"), and a year first is ISO's.
function readDate(runs) {
  let order = dateFormat.filter((piece) => piece.part).map((piece) => piece.part);
  if (runs.length > 0 && runs[0].length > 4) {
    const digits = runs.shift();
    const cut = [];
    let at = 0;
    for (const part of order) {
      const size = part === 'Y' ? 4 : 2;
      cut.push(digits.slice(at, at + size));
      at += size;
    }
    if (digits.length > at) runs.unshift(digits.slice(at));
    runs.unshift(...cut.filter((run) => run !== ''));
  } else if (runs.length >= 3 && runs[0].length === 4) {
    order = ['Y', 'm', 'd'];
  }
  if (runs.length < 3) return null;
  const parts = {};
  for (const part of order) parts[part] = runs.shift();
  return parts;
}

// The time's numbers: one run of digits is hours and minutes ("930",
// "1430"), and seconds after them ("143015").
function readTime(runs) {
  if (runs.length === 1 && runs[0].length >= 3 && runs[0].length <= 6) {
    const digits = runs[0];
    const hour = digits.length % 2 === 1 ? 1 : 2;
    runs = [digits.slice(0, hour), digits.slice(hour, hour + 2)];
    if (digits.length > hour + 2) runs.push(digits.slice(hour + 2));
  }
  if (runs.length < 2 || runs.length > 4) return null;
  const [H, M, S, fraction] = runs;
  return {H, M, S, fraction};
}

// What the user wrote in the field: the value as the form sends it
// (without an offset), or the problem.
function read(field) {
  const kind = field.dataset.date;
  let text = field.value.trim();
  if (text === '') return {value: ''};
  const unread = {problem: notWritten(field)};
  let half = null;
  // The locale's words for the halves of the day, whole, whatever they hold
  // ("N.H."); and ISO 8601's "T" between a date and its time.
  for (const [name, which] of [[texts.am, 'am'], [texts.pm, 'pm']]) {
    const at = name === '' ? -1 : text.toLowerCase().indexOf(name.toLowerCase());
    if (at < 0 || kind === 'date') continue;
    if (half) return unread;
    half = which;
    text = text.slice(0, at) + ' ' + text.slice(at + name.length);
  }
  if (kind === 'datetime') text = text.replace(/(\d)[Tt](\d)/, '$1 $2');
  for (const word of text.match(/\p{L}+/gu) || []) {
    if ([...word].every((letter) => marks.includes(letter))) continue;
    const named = halfOfDay(word);
    if (!named || kind === 'date' || half) return unread;
    half = named;
  }
  const runs = text.match(/\d+/g) || [];
  let value = '';
  if (kind !== 'time') {
    const date = readDate(runs);
    if (!date || date.d.length > 2 || date.m.length > 2 || date.Y.length > 4) return unread;
    const year = Number(date.Y), month = Number(date.m), day = Number(date.d);
    if (month < 1 || month > 12 || day < 1 || day > daysIn(month, year)) return unread;
    // The engine would take "11" as the year 0011: no year a form means.
    if (year < 1000) return {problem: texts.fourDigitYear};
    value = date.Y + '-' + pad(month) + '-' + pad(day);
    if (kind === 'date' && runs.length > 0) return unread;
  }
  if (kind !== 'date') {
    const time = readTime(runs);
    if (!time || [time.H, time.M, time.S || ''].some((run) => run.length > 2)) return unread;
    if (time.fraction !== undefined && time.S === undefined) return unread;
    let hour = Number(time.H);
    if (half) {
      if (hour < 1 || hour > 12) return unread;
      hour = hour % 12 + (half === 'pm' ? 12 : 0);
    }
    if (hour > 23 || Number(time.M) > 59 || (time.S !== undefined && Number(time.S) > 59)) return unread;
    let clock = pad(hour) + ':' + pad(Number(time.M));
    if (time.S !== undefined) clock += ':' + pad(Number(time.S)) + (time.fraction ? '.' + time.fraction : '');
    value = kind === 'time' ? clock : value + 'T' + clock;
  }
  return {value, problem: boundProblem(field, value)};
}

// A value as one compares it with another: seconds always written, one
// separator between the date and the time.
function comparable(kind, value) {
  if (kind === 'date') return value;
  const text = value.replace(' ', 'T');
  return /(^|T)\d\d:\d\d$/.test(text) ? text + ':00' : text;
}

// Milliseconds from the start of 1970 of a value, read as UTC (a step
// counts in the field's own time, whatever the clocks do).
function moment(kind, value) {
  const parts = partsOf(kind, value);
  const date = kind === 'time' ? [1970, 1, 1] : [parts.Y, parts.m, parts.d].map(Number);
  const time = kind === 'date' ? [0, 0, 0] : [parts.H, parts.M, parts.S || '0'].map(Number);
  return Date.UTC(date[0], date[1] - 1, date[2], time[0], time[1], 0) + time[2] * 1000;
}

// A value of the moment, written as the form sends it.
function valueAt(kind, milliseconds, seconds) {
  const iso = new Date(milliseconds).toISOString();
  const date = iso.slice(0, 10), time = iso.slice(11, seconds ? 19 : 16);
  return kind === 'date' ? date : kind === 'time' ? time : date + 'T' + time;
}

// Outside the caller's --min and --max, or off its --step.
function boundProblem(field, value) {
  const kind = field.dataset.date, least = field.dataset.min, most = field.dataset.max;
  if (least !== undefined && partsOf(kind, least) && comparable(kind, value) < comparable(kind, least))
    return texts.tooEarly.replace('%s', shown(kind, least));
  if (most !== undefined && partsOf(kind, most) && comparable(kind, value) > comparable(kind, most))
    return texts.tooLate.replace('%s', shown(kind, most));
  const step = stepOf(field);
  if (step === null) return '';
  const size = step * (kind === 'date' ? 86400000 : 1000);
  const base = least !== undefined && partsOf(kind, least) ? moment(kind, least) : 0;
  const from = moment(kind, value) - base;
  if (from % size === 0) return '';
  const below = base + Math.floor(from / size) * size;
  const seconds = withSeconds(field);
  return texts.offStep.replace('%s', shown(kind, valueAt(kind, below, seconds)))
      .replace('%s', shown(kind, valueAt(kind, below + size, seconds)));
}

// A time with its offset from UTC: the default's own when it had one,
// else the user's, as "+01:00", at the moment the value names (today for
// a time alone).
function zoned(field, value) {
  if (value === '' || !field.hasAttribute('data-zoned')) return value;
  const withSeconds = value.replace(/(T|^)(\d\d:\d\d)$/, '$1$2:00');
  const own = field.getAttribute('data-zone');
  if (own !== null) return withSeconds + own;
  const local = field.dataset.date === 'time' ? new Date() : new Date(value);
  const minutes = -local.getTimezoneOffset();
  const sign = minutes < 0 ? '-' : '+';
  return withSeconds + sign + pad(Math.floor(Math.abs(minutes) / 60)) + ':' + pad(Math.abs(minutes) % 60);
}

const entryOf = (field) => document.getElementById(field.id + '-value');

// The field's value as the form sends it (none while it cannot be read),
// and its problem for the form's checks.
function settle(field) {
  const found = read(field);
  field.setAttribute('data-date-problem', found.problem || '');
  entryOf(field).value = found.problem ? '' : zoned(field, found.value);
  return found;
}

// The numbers with what the locale writes after each, and whether the
// half of the day comes after the last.
function numberPieces(format) {
  const out = [];
  let half = false;
  for (const piece of format) {
    if (piece.part === 'p')
      half = out.length > 0;
    else if (piece.part)
      out.push({part: piece.part, after: ''});
    else if (out.length > 0 && !half)
      out[out.length - 1].after += piece.text;
  }
  return {numbers: out, half};
}

// The text as it reads once the parts typed so far are closed: a part is
// closed by a separator, by its last digit, or by a digit no longer number
// of its kind starts with ("4" for a day); a closed part gets its leading
// zero and the locale's separator after it. Null: leave the text as typed
// (something in it is no part of a date).
function advanced(field, text) {
  const kind = field.dataset.date;
  const {numbers: parts, half} = numberPieces(formatOf(kind, withSeconds(field)));
  const runs = text.split(/(\d+)/);
  if (runs[0].trim() !== '') return null;
  let out = '', next = 0;
  for (let at = 1; at < runs.length; at += 2) {
    let digits = runs[at];
    const after = runs[at + 1] || '';
    while (digits !== '') {
      if (next >= parts.length) return null;
      const number = numbers[parts[next].part];
      const taken = digits.slice(0, number.size);
      digits = digits.slice(number.size);
      const closed = taken.length === number.size || digits !== '' || after !== '' ||
          (number.size === 2 && Number(taken) * 10 > number.most);
      if (!closed) return out + taken;
      out += number.size === 2 ? taken.padStart(2, '0') : taken;
      if (++next < parts.length || half) out += parts[next - 1].after;
    }
    const words = after.match(/\p{L}+/gu) || [];
    const named = words.filter((word) => ![...word].every((letter) => marks.includes(letter)));
    if (named.length === 0) continue;
    const said = named.length === 1 && next === parts.length && half && halfOfDay(named[0]);
    if (!said || at + 2 < runs.length) return null;
    // As typed: the field writes the locale's word once the user leaves it.
    out += named[0];
  }
  return out;
}

for (const field of fields) {
  const entry = entryOf(field);
  if (entry.value !== '') field.value = shown(field.dataset.date, entry.value.replace(/(Z|[+-]\d\d:\d\d)$/, ''));
  if (!field.hasAttribute('placeholder')) field.placeholder = placeholder(field);
  settle(field);
  field.addEventListener('input', (event) => {
    const end = field.value.length;
    if (event.inputType === 'insertText' && field.selectionStart === end && field.selectionEnd === end) {
      const text = advanced(field, field.value);
      if (text !== null && text !== field.value) {
        field.value = text;
        field.setSelectionRange(text.length, text.length);
      }
    }
    settle(field);
  });
  // Once the user leaves it, the field writes what it read as the locale does.
  field.addEventListener('change', () => {
    const found = settle(field);
    if (!found.problem && found.value !== '') field.value = shown(field.dataset.date, found.value);
  });
}

// The caller's --listen sets the hidden entry: the field shows the value,
// in another offset from UTC when it has its own.
EventTarget.prototype.addEventListener.call(form, 'change', (event) => {
  const entry = event.target;
  const field = entry.type === 'hidden' && entry.dataset.shownIn && document.getElementById(entry.dataset.shownIn);
  if (!field) return;
  const zone = /(Z|[+-]\d\d:\d\d)$/.exec(entry.value);
  if (zone && field.hasAttribute('data-zoned')) field.setAttribute('data-zone', zone[1]);
  field.value = shown(field.dataset.date, entry.value.replace(/(Z|[+-]\d\d:\d\d)$/, ''));
  field.dispatchEvent(new Event('input', {bubbles: true}));
});
})();
