// The page the program builds from the caller's fields: plain HTML, one
// labelled control (or group) for each field, help tied to its control for
// screen readers, an OK and a Cancel button, a style sheet that follows the
// desktop's light or dark preference, and a script that keeps the form from
// being sent while a value is not valid. Shown as a page on standard input
// is shown; what it sends is captured as any page's submission is.
#pragma once

#include <string>
#include <vector>

#include "form/date_style.h"
#include "form/field.h"

namespace formsnare {

// The page's own words, in the user's language.
struct FormTexts {
  std::string title;
  std::string ok = "OK";
  std::string cancel = "Cancel";
  std::string choose = "Choose…";      // opens the chooser of a file or folder field
  std::string required = "required";   // a required field's label says so to a screen reader
  std::string noChoice = "No choice";  // a list's empty entry, to a screen reader
  // A value shorter or longer than allowed ("%d": the number of characters),
  // a group of check boxes of which one must be checked.
  std::string tooShort = "Use at least %d characters.";
  std::string tooLong = "Use at most %d characters.";
  std::string chooseOne = "Choose at least one.";
  std::string fourDigitYear = "Use a year of four digits.";  // a date's year below 1000
  // Dates and times, written as the user's locale writes them; a field's
  // placeholder names their parts with these letters (day, month, year,
  // hour, minute, second, in this order), and a text the field cannot read
  // is told how to write it ("%s": as DD.MM.YYYY). A bound ("%s") is
  // written as the field writes its value.
  DateStyle dates = {};
  std::string dateLetters = "DD MM YYYY hh mm ss";
  std::string notADate = "Write the date as %s.";
  std::string notATime = "Write the time as %s.";
  std::string notADateTime = "Write the date and time as %s.";
  std::string tooEarly = "Use %s or later.";
  std::string tooLate = "Use %s or earlier.";
  std::string offStep = "Use %s or %s.";           // a --step the value is not on: the nearest two
  std::string notJson = "This is not JSON text.";  // a schema's part asked for as JSON
  // A list the user edits: its buttons (said to a screen reader with the
  // entry's name), and a value that comes twice where each may come once.
  std::string add = "Add", moveUp = "Move up", moveDown = "Move down", remove = "Remove";
  std::string notUnique = "Use each value only once.";
  std::string rowName = "Name", rowValue = "Value";    // a row's two fields, to a screen reader
  std::string notFormat = "Write it in the form %s.";  // a schema's format ("%s": an example)
  // A schema's checks ("%s": the schema's number, "%d": a count).
  std::string noMatch = "Use the requested format.";
  std::string tooLow = "Use a value greater than %s.";
  std::string tooHigh = "Use a value less than %s.";
  std::string notMultiple = "Use a multiple of %s.";
  std::string notWhole = "Use a whole number.";
  std::string tooFew = "Choose at least %d.";
  std::string tooMany = "Choose at most %d.";
  // A path field's path that is not what the field asks for: nothing there
  // (a file, a folder), a folder where a file is asked for and the other
  // way round, no folder to put a new file or folder in, a file to write
  // that is there already (OK again replaces it).
  std::string noFile = "There is no file at this path.";
  std::string noFolder = "There is no folder at this path.";
  std::string notAFile = "This is a folder, not a file.";
  std::string notAFolder = "This is a file, not a folder.";
  std::string noParent = "The folder to put it in does not exist.";
  std::string replace = "This file exists. Press OK again to replace it.";
  // --timeout: the time left ("%s": as 1:05), the warning before the end
  // ("%d": the seconds left), said to a screen reader too, and the button
  // that gives the time again.
  std::string closesIn = "Closes in %s";
  std::string closingSoon = "This form closes in %d seconds.";
  std::string closingSoonMore = "This form closes in %d seconds. Press More time to keep it open.";
  std::string moreTime = "More time";
  // Said to a screen reader when OK finds fields to mend ("%d": how many).
  std::string oneToMend = "1 field needs your attention.";
  std::string someToMend = "%d fields need your attention.";
};

// A path field's button: the window's script asks for the chooser
// (data-choose: the field's type, "file" to "folders") for the field
// (data-for), and puts the chosen full paths in it. When the form is sent,
// the window checks that each path is what its field asks for.
inline constexpr const char* ChooseAttribute = "data-choose";

// The Cancel button sends this entry alone (from a form of its own): the
// run's outcome is a cancel.
inline constexpr const char* CancelEntryName = "_ACTION_";
inline constexpr const char* CancelEntryValue = "cancel";

// Where a path typed into a file or folder field is taken from, so that the
// form sends it whole: one typed relative is in the caller's folder, "~"
// is the home. Empty: the path is sent as typed.
struct PathPlaces {
  std::string folder, home;
};

// A button of the caller's own (in place of OK and Cancel), and the exit
// status it ends the run with: 0 sends the form as OK does, once every
// value is valid; 1 cancels as Cancel does; any other sends the form as it
// is, unchecked (a "Skip" is not held back by a field left empty). Each
// that sends the form sends its label under ButtonEntryName.
struct FormButton {
  std::string label;
  int status = 0;
};
inline constexpr const char* ButtonEntryName = "_BUTTON_";

// How the fields are laid out: in `columns` columns, filled down each in
// turn (so that Tab goes as the eye reads), a text above them across all;
// the buttons under them (none given: Cancel and OK).
struct FormLayout {
  int columns = 1;
  std::vector<FormButton> buttons;
  // --timeout: the time left shown beside the buttons (the window sets the
  // end), and a button that gives the time again.
  bool timeLeft = false, moreTime = false;
};

std::string BuildFormPage(const std::vector<Field>& fields, const FormTexts& texts, const PathPlaces& places = {},
                          const FormLayout& layout = {});

}  // namespace formsnare
