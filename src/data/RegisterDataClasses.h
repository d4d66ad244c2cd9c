#pragma once

namespace data {

// Makes every class of the data layer known to window definitions by its name ("TADOConnection",
// "TADOTable", "TIntegerField", ...). Calling it again changes nothing.
void RegisterDataClasses();

}  // namespace data
