#!/bin/sh
# Draws the game server's four notice pictures (640 x 480 JPEG) into content/images: a gradient in
# the notice's colour under a faint grid of letters, a white disc with the notice's sign, the
# heading as plain large type and a line under it. Nothing on them looks like a button: the
# notice panel has its own button under the picture. Needs ImageMagick and fonts-quicksand.
#     sh tools/notices/make_notice_pictures.sh [OUT_DIR]
set -e
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=${1:-$ROOT/content/images}
BOLD=/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf
MEDIUM=/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf
# The signs (an arrow, a star) are not in Quicksand.
SIGNS=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
GRID="LDADANEIENT
DFYNOHAOSPR
PRELDDANEIS
UMGRIDWORDL
BWOWRPRELDA
SMRSISUAGDF"

# picture FILE TOP BOTTOM SIGN_COLOUR SIGN HEADING LINE
picture() {
  file=$1; top=$2; bottom=$3; signColour=$4; sign=$5; heading=$6; line=$7
  convert -size 640x480 "gradient:$top-$bottom" \
    \( -size 640x480 xc:none -font "$BOLD" -pointsize 44 -fill "rgba(255,255,255,0.10)" \
       -interline-spacing 22 -kerning 24 -gravity northwest -annotate +14+8 "$GRID" \) -composite -kerning 0 \
    \( -size 640x480 xc:none -fill "rgba(255,255,255,0.16)" -draw "circle 320,230 320,30" -blur 0x40 \) -composite \
    -fill "rgba(0,0,0,0.18)" -draw "circle 322,126 322,182" \
    -fill white -draw "circle 320,120 320,176" \
    -font "$SIGNS" -fill "$signColour" -pointsize 64 -gravity north -annotate +0+80 "$sign" \
    -font "$BOLD" -fill "rgba(0,0,0,0.22)" -pointsize 66 -gravity north -annotate +2+216 "$heading" \
    -fill white -pointsize 66 -gravity north -annotate +0+212 "$heading" \
    -font "$MEDIUM" -fill "rgba(255,255,255,0.92)" -pointsize 30 -gravity north -annotate +0+326 "$line" \
    -font "$BOLD" -fill "rgba(255,255,255,0.6)" -pointsize 22 -gravity north -annotate +0+420 "LUMIGRID" \
    -quality 90 "$OUT/$file"
}

picture image1_update.jpg "#3A7BE0" "#2452B8" "#2BB673" "↑" "New version!" "Fresh boards and fixes are waiting"
picture image2_notice.jpg "#8E44C9" "#5E2A9E" "#F29A1E" "!" "News" "A word from the Lumigrid team"
picture image3_bonus.jpg "#F5A623" "#E07A12" "#E8457A" "★" "Bonus coins" "A gift for you: spend it on hints"
picture image4_moregame.jpg "#17A394" "#0E7A74" "#3A7BE0" "+" "More games" "Try our other puzzles"
