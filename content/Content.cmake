# The sample content folder ${BW_CONTENT_DIR}: the readable sources of content/ copied as they
# are, placeholder art and bitmap fonts drawn by artgen, sounds synthesised by soundgen and
# encoded with oggenc, and the DejaVu font from the system. Every step has its own outputs,
# so a rebuild only redoes what changed.

set(BW_CONTENT_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(BW_DEJAVU_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of the DejaVu TrueType fonts")
find_program(BW_OGGENC oggenc REQUIRED)

# The tools run at build time only; they are built without sanitizers so the sanitized build
# does not spend minutes drawing pictures.
set(BW_TOOL_OPTIONS -O2 -Wall -Wextra)
if(BW_WERROR)
    list(APPEND BW_TOOL_OPTIONS -Werror)
endif()

file(GLOB BW_ARTGEN_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/artgen/*.cpp)
add_executable(bw_artgen ${BW_ARTGEN_SOURCES})
target_link_libraries(bw_artgen PRIVATE PkgConfig::SDL2)
add_executable(bw_soundgen ${PROJECT_SOURCE_DIR}/tools/soundgen/main.cpp)
foreach(tool bw_artgen bw_soundgen)
    set_property(TARGET ${tool} PROPERTY COMPILE_OPTIONS ${BW_TOOL_OPTIONS})
    set_property(TARGET ${tool} PROPERTY LINK_OPTIONS "")
endforeach()

set(BW_CONTENT_OUTPUTS "")

# ---- readable sources: everything under content/ except this file and the README ------------
file(GLOB_RECURSE BW_CONTENT_SOURCES CONFIGURE_DEPENDS RELATIVE ${BW_CONTENT_SOURCE_DIR}
     ${BW_CONTENT_SOURCE_DIR}/*)
foreach(rel ${BW_CONTENT_SOURCES})
    if(rel MATCHES "(^|/)README[^/]*$" OR rel MATCHES "\\.cmake$" OR rel MATCHES "(^|/)\\.")
        continue()
    endif()
    set(dst ${BW_CONTENT_DIR}/${rel})
    add_custom_command(OUTPUT ${dst}
        COMMAND ${CMAKE_COMMAND} -E copy ${BW_CONTENT_SOURCE_DIR}/${rel} ${dst}
        DEPENDS ${BW_CONTENT_SOURCE_DIR}/${rel}
        VERBATIM)
    list(APPEND BW_CONTENT_OUTPUTS ${dst})
endforeach()

# ---- fonts: DejaVu under its own names --------------------------------------------------------
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    set(dst ${BW_CONTENT_DIR}/fonts/${font})
    add_custom_command(OUTPUT ${dst}
        COMMAND ${CMAKE_COMMAND} -E copy ${BW_DEJAVU_DIR}/${font} ${dst}
        DEPENDS ${BW_DEJAVU_DIR}/${font}
        VERBATIM)
    list(APPEND BW_CONTENT_OUTPUTS ${dst})
endforeach()

# ---- pictures and bitmap fonts: one artgen run per group, run side by side --------------------
# The stamps live inside the content folder, so deleting the folder redraws everything.
set(BW_ARTGEN_GROUPS ships effects scene1 scene2 scene3 scenery ui icons heroes gifts loading fonts carousel hub map)
foreach(group ${BW_ARTGEN_GROUPS})
    set(stamp ${BW_CONTENT_DIR}/.stamps/artgen-${group})
    add_custom_command(OUTPUT ${stamp}
        COMMAND $<TARGET_FILE:bw_artgen> ${BW_CONTENT_DIR} ${BW_DEJAVU_DIR} ${group}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${BW_CONTENT_DIR}/.stamps
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS bw_artgen
        COMMENT "Drawing ${group} pictures"
        VERBATIM)
    list(APPEND BW_CONTENT_OUTPUTS ${stamp})
endforeach()

# ---- sounds: "sound/" + name + ".ogg" ---------------------------------------------------------
set(BW_MUSIC_NAMES bgm_main bgm_battle bgm_bossbattle fail-loop resurrection-loop)
# Vorbis quality per kind: the music is listened to; the effects are short, busy and heard
# under the music, where a lower rate is not heard (and the page downloads less).
set(BW_MUSIC_QUALITY 1)
set(BW_EFFECT_QUALITY 0)
set(BW_SOUND_NAMES
    ${BW_MUSIC_NAMES}
    # interface and battle effects
    common_button common_backbutton start_fight wingcry buy_success get_something levelup
    updateskill_success lucky_draw win selHero light_Runes flyOut battleend aoyi3
    baoza_01sound baoza_02sound dropProps gitProps
    hero_skill1 hero_skill2 hero_skill3 hero_skill4 hero_skill5
    # hit effects: both spellings the game uses, and the projectile hit sounds
    sfxfect_1 sfxfect_2 sfxfect_3 sfxfect_4 sfxfect_5
    hit_effect_1sfx hit_effect_2sfx hit_effect_3sfx hit_effect_4sfx hit_effect_5sfx
    bullet_hit_1 bullet_hit_2 bullet_hit_3 bullet_hit_4 bullet_hit_5)
set(BW_SOUND_WORK_DIR ${CMAKE_CURRENT_BINARY_DIR}/soundgen)
file(MAKE_DIRECTORY ${BW_SOUND_WORK_DIR})
foreach(name ${BW_SOUND_NAMES})
    set(wav ${BW_SOUND_WORK_DIR}/${name}.wav)
    set(ogg ${BW_CONTENT_DIR}/sound/${name}.ogg)
    if(name IN_LIST BW_MUSIC_NAMES)
        set(quality ${BW_MUSIC_QUALITY})
    else()
        set(quality ${BW_EFFECT_QUALITY})
    endif()
    add_custom_command(OUTPUT ${ogg}
        COMMAND $<TARGET_FILE:bw_soundgen> ${name} ${wav}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${BW_CONTENT_DIR}/sound
        COMMAND ${BW_OGGENC} --quiet --quality ${quality} --output ${ogg} ${wav}
        DEPENDS bw_soundgen ${CMAKE_CURRENT_LIST_FILE}
        VERBATIM)
    list(APPEND BW_CONTENT_OUTPUTS ${ogg})
endforeach()

add_custom_target(bw_content ALL DEPENDS ${BW_CONTENT_OUTPUTS})
