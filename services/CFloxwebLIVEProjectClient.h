#pragma once
// The project document's FloxwebLIVE client: one CFloxwebLIVE behind the
// narrow interface the project declares.

#include "project/CFloxwebLIVEServices.h"

#include <memory>

std::unique_ptr<CFloxwebLIVEClient> MakeFloxwebLIVEClient();
