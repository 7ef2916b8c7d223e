/*
 * Sets the variable after copying its earlier value, since getenv's pointer may not survive
 * setenv; an absent variable is unset again, not left empty.
 */
#include "tests/support/environment_setting.h"

#include <cstdlib>

namespace testing_support {

EnvironmentSetting::EnvironmentSetting(const char* name, const std::string& value) : name_(name) {
    if (const char* earlier = std::getenv(name))
        earlier_ = earlier;
    ::setenv(name, value.c_str(), 1);
}

EnvironmentSetting::~EnvironmentSetting() {
    if (earlier_)
        ::setenv(name_, earlier_->c_str(), 1);
    else
        ::unsetenv(name_);
}

}  // namespace testing_support
