// The lists the user edits (a schema's array of texts or numbers): Add
// puts an empty entry at the end and moves to it, each entry's buttons
// move it up or down or remove it, and the focus stays where the user is.
// Each entry and button is named for a screen reader with the list's name
// and the entry's place ("Tags 2", "Remove Tags 2"). Rows of names and
// values (a schema's object of the user's names) are such a list too, whose
// hidden entry sends the object as JSON. An entry of a list of objects may
// hold lists of texts or numbers of its own, whose values are added, moved
// and removed the same way ("Hosts 2, Aliases 1"), and switches among
// alternatives.
(function() {
'use strict';
const form = document.querySelector('form:not(#cancel)');
const lists = Array.from(
    Element.prototype.querySelectorAll.call(form, 'fieldset[data-list], fieldset[data-rows], fieldset[data-records]'));

// (A group of the entry's, as a part of the names of what is in it.)
const groupOf = (element, entry) => {
  const group = element.closest('fieldset.member-group');
  return group && entry.contains(group) ? group.querySelector('legend').textContent + ' ' : '';
};

// An entry's controls and buttons are named for a screen reader by the
// entry's name ("Hosts 2"), what is in it by its own ("Hosts 2, Ports 1").
function nameEntry(entry, name, list) {
  for (const inner of entry.querySelectorAll('fieldset.member-list, fieldset.member-records, fieldset.member-rows')) {
    if (inner.parentElement.closest('li') !== entry) continue;  // one inside an entry inside this one
    const innerName = name + ', ' + groupOf(inner, entry) + inner.getAttribute('data-label');
    inner.querySelectorAll(':scope > ol > li').forEach((value, at) => {
      const valueName = innerName + ' ' + (at + 1);
      if (inner.classList.contains('member-records')) {
        nameEntry(value, valueName, list);
        return;
      }
      if (inner.classList.contains('member-rows')) {
        value.querySelector('input.name').setAttribute('aria-label', valueName + ', ' + inner.dataset.nameSays);
        value.querySelector('input.value').setAttribute('aria-label', valueName + ', ' + inner.dataset.valueSays);
      } else {
        value.querySelector('input, select').setAttribute('aria-label', valueName);
      }
      for (const button of value.querySelectorAll('button'))
        button.setAttribute('aria-label', button.getAttribute('data-says') + ' (' + valueName + ')');
    });
    const add = inner.querySelector(':scope > button.add');
    add.setAttribute('aria-label', add.getAttribute('data-says') + ' (' + innerName + ')');
  }
  for (const input of entry.querySelectorAll('input, select, textarea')) {
    if (input.closest('li') !== entry) continue;  // a value of a list inside, named above
    // (A member of an object inside the entry: that object's label too.)
    const member = (input.hasAttribute('data-member') || input.classList.contains('member-choice')) &&
        groupOf(input, entry) + input.closest('label').querySelector('span').textContent;
    const part = input.classList.contains('name') ? list.getAttribute('data-name-says') :
        input.classList.contains('value')         ? list.getAttribute('data-value-says') :
                                                    member;
    input.setAttribute('aria-label', part ? name + ', ' + part : name);
  }
  for (const button of entry.querySelectorAll(':scope > button'))
    button.setAttribute('aria-label', button.getAttribute('data-says') + ' (' + name + ')');
}

function named(list) {
  const label = list.getAttribute('data-label');
  list.querySelectorAll(':scope > ol.items > li')
      .forEach((entry, index) => nameEntry(entry, label + ' ' + (index + 1), list));
}

// Rows send their object as JSON: a name once (the checks say so when it
// comes twice), a number as a number; none at all sends nothing, unless
// the object must be there.
// An entry's object: what it started as, each field's value put in its
// place. A field left empty takes its member out, but for the empty text,
// false or null the entry had there; one that must be there is "" or false.
const own = (object, key) => Object.prototype.hasOwnProperty.call(object, key);
const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
// (A property named "__proto__" is a member like any other.)
const put = (object, key, value) =>
    Object.defineProperty(object, key, {value, enumerable: true, writable: true, configurable: true});

// A number field's value as a number, any other's as its text; a choice's
// as the kind of value it is.
const typed = (input) => {
  const kind = input.localName === 'select' ? input.getAttribute('data-kind') :
      input.type === 'number'               ? 'number' :
                                              'text';
  if (kind === 'truth') return input.value === 'true';
  return kind === 'number' && input.value.trim() !== '' && Number.isFinite(Number(input.value)) ? Number(input.value) :
                                                                                                  input.value;
};

// What a control of an entry holds as JSON, or undefined for nothing.
function controlValue(control) {
  const kind = control.getAttribute('data-kind');
  if (kind === 'rows') {
    const rows = Array.from(control.querySelectorAll(':scope > ol.pairs > li'));
    const members = Object.create(null);
    for (const pair of rows)
      put(members, pair.querySelector('input.name').value, typed(pair.querySelector('input.value')));
    return rows.length > 0 ? members : undefined;
  }
  if (kind === 'records') {
    const entries = Array.from(control.querySelectorAll(':scope > ol.records > li'), recordOf);
    return entries.length > 0 ? entries : undefined;
  }
  if (kind === 'list') {
    const values = Array.from(control.querySelectorAll(':scope > ol.values > li > :is(input, select)'), typed);
    return values.length > 0 ? values : undefined;
  }
  if (kind === 'boolean') return control.checked ? true : undefined;
  if (kind === 'json') {
    if (control.value.trim() === '') return undefined;
    try {
      return JSON.parse(control.value);
    } catch (error) {
      return control.value;  // (the checks keep it from being sent)
    }
  }
  if (control.value === '') return undefined;
  if (kind === 'number') return Number.isFinite(Number(control.value)) ? Number(control.value) : control.value;
  if (kind === 'truth') return control.value === 'true';
  return control.value;
}

// An empty text, false, null or an empty list a control left empty had.
const emptyValue = (had) => had === '' || had === false || had === null || (Array.isArray(had) && had.length === 0);
// (An alternative not chosen is not the member.)
const chosen = (control) => !control.closest('fieldset.member-alternative[disabled]');
// The entry a control is of: an entry of a list inside an entry has its own.
const entryOf = (control) => control.closest('ol.items > li, ol.records > li');

function recordOf(entry) {
  // (A new entry has none: it starts from the properties' defaults.)
  const fresh = !entry.hasAttribute('data-original');
  const original = JSON.parse(entry.getAttribute('data-original') || 'null');
  // An entry that is one of several alternatives, not an object of fields:
  // the chosen alternative's value.
  const single = Array.from(entry.querySelectorAll('[data-member="[]"]'))
                     .find((control) => chosen(control) && entryOf(control) === entry);
  if (single) {
    const value = controlValue(single), kind = single.getAttribute('data-kind');
    if (value !== undefined) return value;
    if (!fresh && emptyValue(original)) return original;
    return kind === 'boolean' ? false : kind === 'list' ? [] : '';
  }
  const object = isObject(original) ? original : {};
  for (const control of entry.querySelectorAll('[data-member]')) {
    if (!chosen(control) || entryOf(control) !== entry) continue;
    // Its place in the entry: the member's key in the objects it is in.
    const path = JSON.parse(control.getAttribute('data-member'));
    const key = path[path.length - 1], kind = control.getAttribute('data-kind');
    let parent = object;
    for (const step of path.slice(0, -1))
      parent = parent && own(parent, step) && isObject(parent[step]) ? parent[step] : null;
    let value = controlValue(control);
    if (value === undefined) {
      const had = parent && own(parent, key) ? parent[key] : undefined;
      if (emptyValue(had))
        value = had;
      else if (kind === 'boolean' && (had !== undefined || (fresh && control.hasAttribute('data-keep-false'))))
        value = false;  // unticked where the entry had it, or a new one's property has a default
      else if (control.hasAttribute('data-required-member'))
        value = kind === 'boolean' ? false : kind === 'list' ? [] : '';
    }
    if (value === undefined) {
      if (parent) delete parent[key];
      continue;
    }
    // An object inside the entry is made by the first member put in it.
    if (!parent) {
      parent = object;
      for (const step of path.slice(0, -1)) {
        if (!own(parent, step) || !isObject(parent[step])) put(parent, step, {});
        parent = parent[step];
      }
    }
    put(parent, key, value);
  }
  return object;
}

function composed(list) {
  const sent = list.querySelector('input[type=hidden]');
  if (list.hasAttribute('data-records') && sent) {
    const entries = Array.from(list.querySelectorAll(':scope > ol.items > li'));
    sent.value =
        entries.length > 0 || sent.hasAttribute('data-keep-empty') ? JSON.stringify(entries.map(recordOf)) : '';
    return;
  }
  if (!list.hasAttribute('data-rows') || !sent) return;
  const members = Object.create(null);
  const entries = Array.from(list.querySelectorAll(':scope > ol.items > li'));
  for (const entry of entries) {
    const value = entry.querySelector(':scope > input.value');
    const name = entry.querySelector(':scope > input.name').value;
    // (A row of an object has its fields in the value's place.)
    members[name] = value ? typed(value) : recordOf(entry);
  }
  sent.value = entries.length > 0 || sent.hasAttribute('data-keep-empty') ? JSON.stringify(members) : '';
}

for (const list of lists) {
  list.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button || !list.contains(button)) return;
    // The list the button is of: this one, or one inside an entry.
    const owner = button.closest('fieldset.member-list, fieldset.member-records, fieldset.member-rows') || list;
    const entries = owner.querySelector(':scope > ol');
    const entry = button.closest('li');
    let focus = button;
    if (button.classList.contains('add')) {
      const added = owner.querySelector(':scope > template').content.firstElementChild.cloneNode(true);
      entries.append(added);
      focus = added.querySelector('input, select, textarea');
    } else if (button.classList.contains('remove')) {
      const next = entry.nextElementSibling || entry.previousElementSibling;
      entry.remove();
      focus = next ? next.querySelector('input, select, textarea') : owner.querySelector(':scope > button.add');
    } else if (button.classList.contains('up') && entry.previousElementSibling) {
      entries.insertBefore(entry, entry.previousElementSibling);
    } else if (button.classList.contains('down') && entry.nextElementSibling) {
      entries.insertBefore(entry.nextElementSibling, entry);
    } else {
      return;
    }
    named(list);
    composed(list);
    focus.focus();
    list.dispatchEvent(new Event('input', {bubbles: true}));
  });
  list.addEventListener('input', () => composed(list));
  list.addEventListener('change', (event) => {
    // A switch inside an entry shows the chosen alternative alone.
    if (event.target.matches('select.member-choice')) {
      const holder = event.target.closest('div.member-switch');
      for (const block of holder.querySelectorAll(':scope > fieldset.member-alternative')) {
        const on = block.getAttribute('data-alternative') === event.target.value;
        block.hidden = !on;
        block.disabled = !on;
      }
    }
    composed(list);
  });
  named(list);
  composed(list);
}
})();
