// Whether the saver run starting is password protected, as the program
// reads it: "PWProtected" in its section of vantelle.ini. The backend must
// then hold the input or not run at all.
#pragma once

namespace host {

// The drives are configured.
bool saverProtected();

}  // namespace host
