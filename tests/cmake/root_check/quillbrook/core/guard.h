#pragma once

void guard();
