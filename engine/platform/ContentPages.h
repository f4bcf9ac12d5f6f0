#pragma once
// Pages shipped with the game's content (for grown-ups: the privacy policy, the more-apps page),
// named by their path inside the content's pages folder. Where that folder is, and so the page's
// address, is the backend's to know; which file a path names is the same rule everywhere.
#include <string>

namespace engine {

/// The file a page path names inside the pages folder: the path itself, or for a folder (a path
/// ending in '/') its index.html. Empty, with `why` set, for a path that could name anything
/// outside that folder or read as more than a path in an address: an empty or absolute one, a
/// "." or ".." step, an empty step, or any character but ASCII letters, digits, '-', '_', '.' and
/// '/' (no backslash, no control character, no '%' that an address would decode into a step).
std::string ContentPageFile(const std::string& path, std::string* why = nullptr);

}  // namespace engine
