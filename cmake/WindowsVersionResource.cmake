# The module's Windows version resource: one US-English, code page 1252 string block with the company,
# description, product name and version, nothing else, and the fixed file and product version.
# JUCE 7.0.5 generates version resources for apps only, and its generator leaves the fixed product version
# at 0 and adds further strings (the copyright) when they are set: the plug-in writes its own script from
# the identity given to juce_add_plugin.

enable_language(RC)

# Doubles the quotes, the one escape that a string in a resource script needs for these texts.
function(_lumetra_rc_string out text)
    string(REPLACE "\"" "\"\"" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(lumetra_add_version_resource sharedTarget formatTarget)
    get_target_property(company ${sharedTarget} JUCE_COMPANY_NAME)
    get_target_property(product ${sharedTarget} JUCE_PRODUCT_NAME)
    get_target_property(version ${sharedTarget} JUCE_VERSION)

    # "1.0.0" gives the fixed version 1,0,0,0: up to four numeric parts, the missing ones 0.
    string(REGEX MATCHALL "[0-9]+" parts "${version}")
    list(LENGTH parts count)
    if(count EQUAL 0 OR count GREATER 4)
        message(FATAL_ERROR "The version \"${version}\" does not make a Windows file version")
    endif()
    while(count LESS 4)
        list(APPEND parts 0)
        math(EXPR count "${count} + 1")
    endwhile()
    list(JOIN parts "," fixedVersion)

    _lumetra_rc_string(company "${company}")
    _lumetra_rc_string(product "${product}")
    _lumetra_rc_string(version "${version}")

    set(rcFile "${CMAKE_CURRENT_BINARY_DIR}/${formatTarget}_version.rc")
    file(CONFIGURE OUTPUT "${rcFile}" @ONLY CONTENT [=[
#include <winver.h>

1 VERSIONINFO
FILEVERSION    @fixedVersion@
PRODUCTVERSION @fixedVersion@
FILEFLAGSMASK  VS_FFI_FILEFLAGSMASK
FILEFLAGS      0
FILEOS         VOS_NT_WINDOWS32
FILETYPE       VFT_DLL
FILESUBTYPE    VFT2_UNKNOWN
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "040904E4"
        BEGIN
            VALUE "CompanyName", "@company@"
            VALUE "FileDescription", "@product@"
            VALUE "FileVersion", "@version@"
            VALUE "ProductName", "@product@"
            VALUE "ProductVersion", "@version@"
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x409, 1252
    END
END
]=])

    # Later JUCE versions attach their own generated version resource to plug-ins too; two would clash at
    # the link. Where JUCE compiles its resource in an object library of its own (<shared code>_rc_lib),
    # that library compiles this script instead; where it adds resources.rc to the module, that goes.
    if(TARGET ${sharedTarget}_rc_lib)
        set_property(TARGET ${sharedTarget}_rc_lib PROPERTY SOURCES "${rcFile}")
        return()
    endif()

    get_target_property(sources ${formatTarget} SOURCES)
    if(sources)
        list(FILTER sources EXCLUDE REGEX "resources\\.rc$")
        set_property(TARGET ${formatTarget} PROPERTY SOURCES ${sources})
    endif()

    target_sources(${formatTarget} PRIVATE "${rcFile}")
endfunction()
