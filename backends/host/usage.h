// What `vantelle --help` and `vantelle --version` print: the one place the
// command line is described to its users.
#pragma once

namespace host {

const char* usageText();
// "vantelle VERSION", the project's version.
const char* versionText();

}  // namespace host
