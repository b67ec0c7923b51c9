#pragma once

void homePage();
