#pragma once

enum class Section { home };
