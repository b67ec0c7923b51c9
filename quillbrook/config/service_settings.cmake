# Checks the service settings: QB_SERVICE_URL, QB_SERVICE_SIGNING_KEY and
# QB_DEMO_BUILD. Included by this folder's CMakeLists, and runnable alone:
#   cmake -DQB_SERVICE_URL=... -DQB_SERVICE_SIGNING_KEY=... -DQB_DEMO_BUILD=OFF -P service_settings.cmake
string(LENGTH "${QB_SERVICE_SIGNING_KEY}" qb_key_length)
if(NOT qb_key_length EQUAL 44 OR NOT QB_SERVICE_SIGNING_KEY MATCHES "^[A-Za-z0-9+/]+=$")
  message(FATAL_ERROR "QB_SERVICE_SIGNING_KEY must be the base64 of a 32-byte Ed25519 public key (44 characters).")
endif()
if(QB_SERVICE_URL MATCHES "[\"\\\\]" OR NOT QB_SERVICE_URL MATCHES "^https?://")
  message(FATAL_ERROR "QB_SERVICE_URL must be an http or https address.")
endif()
if(DEFINED QB_WEBSITE_URL AND (QB_WEBSITE_URL MATCHES "[\"\\\\]" OR NOT QB_WEBSITE_URL MATCHES "^https?://"))
  message(FATAL_ERROR "QB_WEBSITE_URL must be an http or https address.")
endif()

# The default key is the local demo service's, whose private half anyone can
# derive (testkit's demoServiceSigningKey). Only a demo build may trust it, or
# reach the service over plain http; any other build sets the real ones.
if(NOT QB_DEMO_BUILD)
  if(QB_SERVICE_SIGNING_KEY STREQUAL "vGwhHLDRbFSiGGNEejHq6YfzZSmKD3HpHbwaAXymMXE=")
    message(FATAL_ERROR "QB_SERVICE_SIGNING_KEY is the local demo service's key, which anyone can sign with. "
                        "Set the real service's key, or configure a demo build with -DQB_DEMO_BUILD=ON.")
  endif()
  if(NOT QB_SERVICE_URL MATCHES "^https://")
    message(FATAL_ERROR "QB_SERVICE_URL must be an https address outside a demo build (-DQB_DEMO_BUILD=ON).")
  endif()
endif()
