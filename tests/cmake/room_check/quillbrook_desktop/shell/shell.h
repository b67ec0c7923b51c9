#pragma once

void shell();
