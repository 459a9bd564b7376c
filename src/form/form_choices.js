// The built form's combo boxes: a combo field's choices, or a text field's
// suggestions, listed under the field as ARIA's combo box pattern has it.
// Typing shows the entries holding what is typed; Down (or Alt+Down) opens
// the list, a combo's with every choice, and moves through it; Return
// takes the active entry, Escape closes the list (not the window), Tab
// leaves it. A click on an entry takes it; a click on a combo opens it.
(function() {
'use strict';
function listUnder(input) {
  const list = document.getElementById(input.getAttribute('aria-controls'));
  // Read each time: the caller may give the list new entries (--listen).
  const entries = () => Array.from(list.children);
  const combo = input.hasAttribute('data-combo');
  let active = null;

  const isOpen = () => !list.hidden;
  const shown = () => entries().filter((entry) => !entry.hidden);
  function setActive(entry) {
    if (active) active.setAttribute('aria-selected', 'false');
    active = entry;
    if (entry) {
      entry.setAttribute('aria-selected', 'true');
      input.setAttribute('aria-activedescendant', entry.id);
      entry.scrollIntoView({block: 'nearest'});
    } else {
      input.removeAttribute('aria-activedescendant');
    }
  }
  function close() {
    setActive(null);
    list.hidden = true;
    input.setAttribute('aria-expanded', 'false');
  }
  // Every entry, or those that hold what is typed (in any case).
  function open(every) {
    const typed = input.value.toLowerCase();
    for (const entry of entries()) {
      const holds = entry.textContent.toLowerCase().includes(typed) ||
          entry.getAttribute('data-value').toLowerCase().includes(typed);
      entry.hidden = !(every || holds);
    }
    setActive(null);
    if (shown().length === 0) {
      close();
      return;
    }
    list.hidden = false;
    input.setAttribute('aria-expanded', 'true');
  }
  function move(step) {
    const visible = shown();
    const at = visible.indexOf(active);
    setActive(visible[(at + step + visible.length + (at < 0 && step < 0 ? 1 : 0)) % visible.length]);
  }
  function take(entry) {
    input.value = entry.getAttribute('data-value');
    close();
    input.dispatchEvent(new Event('input', {bubbles: true}));
    input.dispatchEvent(new Event('change', {bubbles: true}));
  }

  input.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.shiftKey) return;
    if (event.key === 'ArrowDown') {
      if (!isOpen())
        open(combo);
      else if (!event.altKey)
        move(1);
    } else if (event.key === 'ArrowUp' && isOpen() && !event.altKey) {
      move(-1);
    } else if (event.key === 'Enter' && isOpen() && active) {
      take(active);
    } else if (event.key === 'Escape' && isOpen()) {
      close();
    } else {
      if (event.key === 'Tab') close();
      return;
    }
    // The key was the list's: not the form's (Return sends it) nor the
    // window's (Escape closes it).
    event.preventDefault();
    event.stopPropagation();
  });
  input.addEventListener('input', (event) => {
    if (event.isTrusted) open(false);
  });
  input.addEventListener('blur', close);
  if (combo)
    input.addEventListener('mousedown', () => {
      if (isOpen())
        close();
      else
        open(true);
    });
  // The field keeps the focus while an entry is clicked.
  list.addEventListener('mousedown', (event) => event.preventDefault());
  list.addEventListener('click', (event) => {
    const entry = event.target.closest('li[role=option]');
    if (entry) take(entry);
  });
}

for (const input of Array.from(document.querySelectorAll('input[role=combobox]'))) listUnder(input);
})();
