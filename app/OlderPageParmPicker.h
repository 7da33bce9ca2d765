#pragma once
// Gives the older analog page its parameter picker: "Select Parameter".

void RegisterOlderPageParmPicker();
