#pragma once
// The model speaks UTF-8, Windows UTF-16: the conversions at the border,
// and the system's words for an error.
#include <string>

namespace installer::win32 {

std::wstring wide(const std::string& text);
std::string utf8(const std::wstring& text);
// The system's message for an error code, without its closing line break.
std::string errorText(unsigned long code);

} // namespace installer::win32
