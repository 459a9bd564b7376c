/* Shows a form and reads what the user submits into macro variables:
   SAS macro format (2), one %let statement per field, read through a pipe.
   The values stay URL-encoded as the browser sent them; urldecode turns
   them back into text. */

/* What an earlier run left: a cancel sets _ACTION_ alone, a submission
   only the form's own fields, so clear both before reading a result. */
%symdel _ACTION_ _ERROR_ _ERROR_DETAIL_ _WARNING_ _WARNING_DETAIL_ _TRUNCATED_
        name email format region notes action / nowarn;

/* lrecl=32767: the longest line the result writes (the default is 256). */
filename snare pipe "formsnare /usr/share/formsnare/sample-form.html 420 560 - - 2" lrecl=32767;
%include snare;
filename snare clear;

%macro show(field);
  %put &field: %sysfunc(urldecode(%superq(&field)));
%mend show;

%macro read_form;
  %if %symexist(_ACTION_) %then %do;
    %if %upcase(%superq(_ACTION_)) = CANCEL %then %put NOTE: The form was cancelled.;
    %else %if %superq(_ACTION_) = _WARNING_ %then %put WARNING: %superq(_WARNING_DETAIL_);
    %else %if %superq(_ACTION_) = _ERROR_ %then %put ERROR: The page could not be loaded: %superq(_ERROR_DETAIL_);
    %return;
  %end;
  %if %symexist(_TRUNCATED_) %then %put WARNING: Cut to what SAS holds: %superq(_TRUNCATED_);
  %show(name)
  %show(email)
  %show(format)
  %show(region)
  %show(notes)
  %show(action)
%mend read_form;
%read_form
