// A help file is plain Latin-1 text. A line such as
//
//     @3080 Starting an application
//
// begins the topic with that context number and title, and the lines up to the next such line are its text. Lines run
// together into a paragraph until an empty line; an indented line, or one that starts with "- ", begins a new line.
// Whatever precedes the first topic is ignored. The index lists the titles in the file's order; a topic numbered 0 is
// shown with the index when no other is asked for.

#ifndef QUORIX_PLATFORM_USER_DIALOGS_HELP_FILE_H
#define QUORIX_PLATFORM_USER_DIALOGS_HELP_FILE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win16 {

struct HelpTopic {
  uint32_t context = 0;
  std::string title;
  std::string text;  // Lines end with CR LF.
};

std::vector<HelpTopic> ParseHelpFile(std::string_view contents);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_DIALOGS_HELP_FILE_H
