@echo off
rem Shows a form and reads what the user submits into environment variables:
rem batch format (1), one SET line per field, each run by a FOR /F loop.
rem (Not CALL on a saved file: CALL reads every %XX of a value as a parameter
rem reference, so ada%40example.org would become ada0example.org.)
rem (Documentation only: on Windows, with a build of the program there.)
rem Every name the program writes begins with FS_ (--prefix=FS_): clear all
rem that an earlier run in this session left, numbered copies included.
for /f "delims==" %%V in ('set FS_ 2^>nul') do set "%%V="
for /f "usebackq delims=" %%L in (`formsnare --prefix=FS_ https://intranet.example/forms/order.html 420 560 - - 1`) do %%L
rem An empty value (SET FS_x=) leaves its variable undefined: test with "if defined".
if "%FS__ACTION_%"=="_WARNING_" echo No submission & exit /b 1
if "%FS__ACTION_%"=="_ERROR_" echo The form could not be loaded & exit /b 1
if /i "%FS__ACTION_%"=="cancel" echo Cancelled & exit /b 2
if defined FS__TRUNCATED_ echo Cut to what a command line holds: %FS__TRUNCATED_%
echo Name:   %FS_name%
echo Format: %FS_format%
