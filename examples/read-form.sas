/* Shows a form and reads what the user submits into macro variables:
   SAS macro format (2), one %let statement per field, read through a pipe.
   Every name the program writes begins with the prefix FS_ (--prefix=FS_),
   the numbered copies of a repeated field's values and the outcome's own
   entries included, so that one pass clears whatever an earlier run left.
   The values stay URL-encoded as the browser sent them; %qsysfunc(urldecode())
   turns them back into text and keeps a decoded & or ; inert.

   filename ... pipe runs a program: the SAS session needs the XCMD system
   option (-xcmd when SAS starts; many servers run without it), and a
   DISPLAY (or WAYLAND_DISPLAY) in its environment that shows windows on
   the user's desktop. */

%macro clear_form;
  %local names;
  proc sql noprint;
    select name into :names separated by ' ' from dictionary.macros
      where scope = 'GLOBAL' and substr(name, 1, 3) = 'FS_';
  quit;
  %if %length(&names) %then %symdel &names / nowarn;
%mend clear_form;
%clear_form

/* lrecl=32767: the longest line the result writes (the default is 256). */
filename snare pipe "formsnare --prefix=FS_ /usr/share/formsnare/sample-form.html 420 560 - - 2" lrecl=32767;
%include snare;
filename snare clear;

%macro show(field);
  %if %symexist(FS_&field) %then %put &field: %qsysfunc(urldecode(%superq(FS_&field)));
%mend show;

/* A field sent more than once: FS_name0 holds the count, FS_name1 ... the values. */
%macro show_all(field);
  %local i;
  %if %symexist(FS_&field.0) %then %do i = 1 %to &&FS_&field.0;
    %show(&field.&i)
  %end;
  %else %show(&field)
%mend show_all;

%macro read_form;
  /* The outcome: only these values of _ACTION_ are the program's own; a
     form may send a field _ACTION_ of its own, which is read as any other. */
  %if %symexist(FS__ACTION_) %then %do;
    %if %upcase(%superq(FS__ACTION_)) = CANCEL %then %do;
      %put NOTE: The form was cancelled.;
      %return;
    %end;
    %if %superq(FS__ACTION_) = _WARNING_ %then %do;
      %put WARNING: %superq(FS__WARNING_DETAIL_);
      %return;
    %end;
    %if %superq(FS__ACTION_) = _ERROR_ %then %do;
      %put ERROR: The page could not be loaded: %superq(FS__ERROR_DETAIL_);
      %return;
    %end;
  %end;
  %if %symexist(FS__TRUNCATED_) %then %put WARNING: Cut to what SAS holds: %superq(FS__TRUNCATED_);
  %show(name)
  %show(email)
  %show(format)
  %show_all(region)
  %show_all(section)
  %show(notes)
  %show(action)
  %show(_ACTION_)
%mend read_form;
%read_form
