// The Edit menu: record commands, Field Edit and Title Edit.
#pragma once

void EditMenu();
