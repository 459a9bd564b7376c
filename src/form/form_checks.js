// The built form's own checks: the form is not sent while a value is not
// valid. A field's message shows once the user has left it or pressed OK,
// and follows the value from then on; OK puts the focus on the first field
// that is not valid. (Cancel sends a form of its own, never held back.)
(function () {
  'use strict';
  const form = document.querySelector('form:not(#cancel)');
  const fields = Array.from(form.querySelectorAll('[aria-describedby]'));
  const shown = new Set();

  function message(text, count) {
    return text.replace('%d', String(count));
  }

  // The controls a field's value comes from: itself, or a group's buttons
  // (or chosen paths).
  function controlsOf(field) {
    return field.localName === 'fieldset' ? Array.from(field.querySelectorAll('input')) : [field];
  }

  // Why the field is not valid, or '' when it is.
  function problem(field) {
    const controls = controlsOf(field);
    // A group is filled when one of its boxes is checked, or (files) when it
    // holds a chosen path.
    if (field.hasAttribute('data-required') &&
        !controls.some((control) => control.checked || control.type === 'hidden'))
      return field.dataset.invalid || form.dataset.chooseOne;
    const invalid = controls.find((control) => !control.checkValidity());
    if (invalid) return field.dataset.invalid || invalid.validationMessage;
    // Lengths count characters, not UTF-16 units, and count a value the
    // user has not touched too.
    if (field.localName !== 'fieldset' && field.value !== '') {
      const length = [...field.value].length;
      const least = field.dataset.minlength, most = field.dataset.maxlength;
      if (least !== undefined && length < Number(least))
        return field.dataset.invalid || message(form.dataset.tooShort, least);
      if (most !== undefined && length > Number(most))
        return field.dataset.invalid || message(form.dataset.tooLong, most);
    }
    return '';
  }

  function show(field) {
    const text = problem(field);
    const box = document.getElementById(field.id + '-error');
    box.textContent = text;
    box.hidden = text === '';
    if (text === '') field.removeAttribute('aria-invalid');
    else field.setAttribute('aria-invalid', 'true');
    return text === '';
  }

  for (const field of fields) {
    const owner = (event) => fields.find((candidate) => candidate === event.target ||
        (candidate.localName === 'fieldset' && candidate.contains(event.target)));
    field.addEventListener('focusout', (event) => {
      const left = owner(event);
      // A group is left when the focus goes outside it.
      if (left.localName === 'fieldset' && left.contains(event.relatedTarget)) return;
      shown.add(left);
      show(left);
    });
    for (const kind of ['input', 'change'])
      field.addEventListener(kind, (event) => { const at = owner(event); if (shown.has(at)) show(at); });
  }

  form.addEventListener('submit', (event) => {
    let first = null;
    for (const field of fields) {
      shown.add(field);
      if (!show(field) && !first) first = field;
    }
    if (!first) return;
    event.preventDefault();
    // A group's first box; a list of chosen files has its button.
    (first.localName === 'fieldset' ? first.querySelector('input:not([type=hidden]), button') : first).focus();
  });
})();
