# Build step (cmake -P): writes the udev rules as the built velkorctl prints
# them for devices.ini, so the installed rules and `velkorctl udev-rules` can
# never differ, then fills the templates that name the same devices (the
# software centre's entry, the package's maintainer scripts).
#
#   -DVELKORCTL=<tool> -DDEVICES_FILE=<devices.ini> -DRULES=<output>
#   -DTEMPLATES="<in>;<out>;<in>;<out>..." and the values the templates use:
#   -DPROJECT_VERSION=... -DVELKOR_RELEASE_DATE=...
foreach(var VELKORCTL DEVICES_FILE RULES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WriteUdevRules.cmake needs -D${var}=...")
  endif()
endforeach()

# The tool reads no other devices file than the one named, whatever the
# environment of the build says.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env VELKOR_DEVICES_FILE=${DEVICES_FILE} ${VELKORCTL} udev-rules
  OUTPUT_VARIABLE rules
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR rules STREQUAL "")
  message(FATAL_ERROR "velkorctl udev-rules failed (${status}): ${errors}")
endif()
file(WRITE ${RULES}.tmp "${rules}")
file(RENAME ${RULES}.tmp ${RULES})

# Every USB id pair the rules grant access to, and their vendor ids.
string(REGEX MATCHALL "ATTR\\{idVendor\\}==\"[0-9a-f]+\", ATTR\\{idProduct\\}==\"[0-9a-f]+\""
       usb_rules "${rules}")
set(VELKOR_MODALIASES "")
set(vendors "")
foreach(rule IN LISTS usb_rules)
  string(REGEX REPLACE ".*idVendor\\}==\"([0-9a-f]+)\".*idProduct\\}==\"([0-9a-f]+)\".*" "\\1;\\2"
         pair "${rule}")
  list(GET pair 0 vendor)
  list(GET pair 1 product)
  string(TOUPPER "${vendor}" vendor_upper)
  string(TOUPPER "${product}" product_upper)
  string(APPEND VELKOR_MODALIASES
         "    <modalias>usb:v${vendor_upper}p${product_upper}d*</modalias>\n")
  list(APPEND vendors ${vendor})
endforeach()
if(VELKOR_MODALIASES STREQUAL "")
  message(FATAL_ERROR "velkorctl udev-rules printed no USB rule")
endif()
string(REGEX REPLACE "\n$" "" VELKOR_MODALIASES "${VELKOR_MODALIASES}")
list(REMOVE_DUPLICATES vendors)
list(JOIN vendors " " VELKOR_USB_VENDORS)

while(TEMPLATES)
  list(POP_FRONT TEMPLATES template output)
  configure_file(${template} ${output} @ONLY)
endwhile()
