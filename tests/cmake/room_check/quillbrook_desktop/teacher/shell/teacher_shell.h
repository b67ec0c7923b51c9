#pragma once

void teacherShell();
