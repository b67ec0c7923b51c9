#pragma once

void labController();
