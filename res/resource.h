// Resource identifiers shared by the code and the resource scripts.
#pragma once

#define IDS_APP_TITLE 57344
