@echo off
rem Shows a form and reads what the user submits into environment variables:
rem batch format (1), one SET line per field, each run by a FOR /F loop.
rem (Not CALL on a saved file: CALL reads every %XX of a value as a parameter
rem reference, so ada%40example.org would become ada0example.org.)
rem (Documentation only: on Windows, with a build of the program there.)
rem A cancel sets _ACTION_ alone and a submission only the form's fields: clear
rem what an earlier run in this session left before reading a result.
for %%V in (_ACTION_ _WARNING_ _WARNING_DETAIL_ _ERROR_ _ERROR_DETAIL_ _TRUNCATED_ name format) do set "%%V="
for /f "usebackq delims=" %%L in (`formsnare https://intranet.example/forms/order.html 420 560 - - 1`) do %%L
if "%_ACTION_%"=="_WARNING_" echo No submission & exit /b 1
if "%_ACTION_%"=="_ERROR_" echo The form could not be loaded & exit /b 1
if /i "%_ACTION_%"=="cancel" echo Cancelled & exit /b 2
if defined _TRUNCATED_ echo Cut to what a command line holds: %_TRUNCATED_%
echo Name:   %name%
echo Format: %format%
