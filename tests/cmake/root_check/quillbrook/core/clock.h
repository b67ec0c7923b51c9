#pragma once

int clockNow();
