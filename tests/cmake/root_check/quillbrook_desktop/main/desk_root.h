#pragma once

void deskRoot();
