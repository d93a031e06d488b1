#pragma once

#include <string>
#include <vector>

// The pictures asked for that the resource folder does not hold. Each is recorded once, as "icon 607"
// or "bitmap 336", in the order first asked, and written once to the debug log and the error output: a
// window asks again at every paint, and the whole-program tests fail on any that is recorded.
namespace MissingPictures {

// What each line written begins with, followed by the picture ("icon 607").
inline constexpr const char* kLogPrefix = "picture: no ";

void note(const char* kind, int id);
std::vector<std::string> recorded();
// Forgets what was recorded (a test that misses pictures on purpose).
void clear();

} // namespace MissingPictures
