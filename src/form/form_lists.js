// The lists the user edits (a schema's array of texts or numbers): Add
// puts an empty entry at the end and moves to it, each entry's buttons
// move it up or down or remove it, and the focus stays where the user is.
// Each entry and button is named for a screen reader with the list's name
// and the entry's place ("Tags 2", "Remove Tags 2").
(function() {
'use strict';
const form = document.querySelector('form:not(#cancel)');
const lists = Array.from(Element.prototype.querySelectorAll.call(form, 'fieldset[data-list]'));

function named(list) {
  const label = list.getAttribute('data-label');
  list.querySelectorAll('ol.items > li').forEach((entry, index) => {
    const name = label + ' ' + (index + 1);
    entry.querySelector('input').setAttribute('aria-label', name);
    for (const button of entry.querySelectorAll('button'))
      button.setAttribute('aria-label', button.getAttribute('data-says') + ' (' + name + ')');
  });
}

for (const list of lists) {
  const entries = list.querySelector('ol.items');
  const template = list.querySelector('template');
  list.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button || !list.contains(button)) return;
    const entry = button.closest('li');
    let focus = button;
    if (button.classList.contains('add')) {
      const added = template.content.firstElementChild.cloneNode(true);
      entries.append(added);
      focus = added.querySelector('input');
    } else if (button.classList.contains('remove')) {
      const next = entry.nextElementSibling || entry.previousElementSibling;
      entry.remove();
      focus = next ? next.querySelector('input') : list.querySelector('button.add');
    } else if (button.classList.contains('up') && entry.previousElementSibling) {
      entries.insertBefore(entry, entry.previousElementSibling);
    } else if (button.classList.contains('down') && entry.nextElementSibling) {
      entries.insertBefore(entry.nextElementSibling, entry);
    } else {
      return;
    }
    named(list);
    focus.focus();
    list.dispatchEvent(new Event('input', {bubbles: true}));
  });
  named(list);
}
})();
