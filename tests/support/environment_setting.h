// One environment variable set for a test's time, then put back as it was.
#pragma once

#include <optional>
#include <string>

namespace testing_support {

class EnvironmentSetting {
  public:
    EnvironmentSetting(const char* name, const std::string& value);
    ~EnvironmentSetting();
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

  private:
    const char* name_;
    std::optional<std::string> earlier_;
};

}  // namespace testing_support
