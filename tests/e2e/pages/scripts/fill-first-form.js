// Fills in "Your first HTML form" and presses its button.
addEventListener("load", () => {
  document.getElementById("name").value = "Ada Lovelace";
  document.getElementById("mail").value = "ada@example.org";
  document.getElementById("msg").value = "Hello\nworld & more";
  document.querySelector("button").click();
});
