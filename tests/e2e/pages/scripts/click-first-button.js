// Presses the page's first button, as a user would.
addEventListener("load", () => document.querySelector("button, input[type=submit]").click());
