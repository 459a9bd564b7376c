// Presses Submit on the empty form (validation holds it back), then fills
// in every field correctly and presses Submit again.
addEventListener("load", () => {
  const button = document.querySelector("button");
  button.click();
  setTimeout(() => {
    document.getElementById("r1").checked = true;
    document.getElementById("n1").value = "42";
    document.getElementById("t1").value = "Cherry";
    document.getElementById("t2").value = "x@y.org";
    document.getElementById("t3").value = "Hi (there)";
    button.click();
  }, 300);
});
