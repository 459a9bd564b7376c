// Ticks one more vegetable, picks another meal, and submits the form.
addEventListener("load", () => {
  document.getElementById("peas").checked = true;
  document.getElementById("curry").checked = true;
  document.forms[0].requestSubmit();
});
