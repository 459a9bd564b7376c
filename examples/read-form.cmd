@echo off
rem Shows a form and reads what the user submits into environment variables:
rem batch format (1), one SET line per field, run with CALL.
rem (Documentation only: on Windows, with a build of the program there.)
formsnare https://intranet.example/forms/order.html 420 560 - - 1 > "%TEMP%\snare.cmd"
call "%TEMP%\snare.cmd"
del "%TEMP%\snare.cmd"
if "%_ACTION_%"=="_WARNING_" echo No submission & exit /b 1
echo Name:   %name%
echo Format: %format%
