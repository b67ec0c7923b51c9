#pragma once

void sidebarItem();
