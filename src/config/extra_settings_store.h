#pragma once
// Loading and saving ExtraSettings (application "Extras") and the cost day (application
// "CostDay") in the monitor's profile. Missing keys give the defaults, so a profile written
// before these existed loads unchanged.
#include "config/extra_settings.h"
#include "config/save_result.h"

#include <string>

inline constexpr const char* kExtrasApplication = "Extras";
inline constexpr const char* kCostDayApplication = "CostDay";

// Loads give the defaults when the profile cannot be opened or a key is missing. Saves stop at
// the first write that fails and give its errno.
ExtraSettings LoadExtraSettings(const std::string& path);
[[nodiscard]] SaveResult SaveExtraSettings(const ExtraSettings& extras, const std::string& path);

CostDayRecord LoadCostDay(const std::string& path);
[[nodiscard]] SaveResult SaveCostDay(const CostDayRecord& record, const std::string& path);
