/* Shows a form and reads what the user submits into macro variables:
   SAS macro format (2), one %let statement per field, read through a pipe.
   The values stay URL-encoded as the browser sent them; urldecode turns
   them back into text. */
filename snare pipe "formsnare /usr/share/formsnare/sample-form.html 420 560 - - 2";
%include snare;
filename snare clear;

%macro show(field);
  %put &field: %sysfunc(urldecode(%superq(&field)));
%mend show;

%show(name)
%show(email)
%show(format)
%show(notes)
%show(action)
