#!/usr/bin/python3
"""Writes the level, weapon, achievement and tutorial files under assets/Config/.

(Maps.json is written by make_maps.py, which knows the pictures.) The tuning lives in the tables
below; docs/content.md explains the reasoning. Field names and order follow the records the game
reads; every field is written, including those the game carries but does not use.

Usage: /usr/bin/python3 tools/make_configs.py [--assets DIR]
"""

from __future__ import annotations

import argparse
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

LEVEL_COUNT = 300
CHALLENGE_EVERY = 5


# ------------------------------------------------------------------ levels

def gold_per_block(level: int) -> int:
    """Whole gold per broken block (gold is always a whole number): 3 at the start, +1 every
    8 levels up to 8 at level 41, then +1 every 15 levels, capped at 20."""
    if level <= 40:
        return 3 + (level - 1) // 8
    return min(20, 8 + (level - 41) // 15)


def award_progress(level: int) -> tuple[int, int]:
    """Award-bar increment range [min, max) in percent: the first award weapon in about six
    normal levels, later ones take longer."""
    if level <= 10:
        return 16, 24
    if level <= 30:
        return 10, 16
    if level <= 80:
        return 6, 11
    return 4, 8


def key_odds(level: int) -> int:
    """Key threshold out of 10000 (a key when a draw 0-9999 is at least this). Levels 1 and 2
    always hold a key whatever is written; later levels hold one about every second to third
    time, so a chest visit (3 keys) comes every seven to ten levels."""
    if level <= 2:
        return 0
    if level <= 20:
        return 5500
    if level <= 60:
        return 6500
    return 7000


def levels() -> list[dict]:
    out = []
    for n in range(1, LEVEL_COUNT + 1):
        challenge = n % CHALLENGE_EVERY == 0
        lo, hi = award_progress(n)
        value = gold_per_block(n)
        out.append({
            "mode": 2 if challenge else 1,
            "level": n,
            "minAwardProgress": lo,
            "maxAwardProgress": hi,
            "passAwardType": 0,
            "passAwardNum": "0",
            "fallGoldNum": 1,
            "fallGoldValue": str(value),
            "awardKeyOdds": key_odds(n),
            "explain": (f"challenge: 30 s clock, pays 1 gold per block, no key" if challenge
                        else f"normal: {value} gold per block"),
        })
    return out


# ------------------------------------------------------------------ weapons

FIREARM, CANNON, BOW, HAMMER, REBOUND, SHURIKEN, YOYO, FLAME, FLASH, NOTE, LOTTOMR, \
    BLACKHOLE, AIRSUPPORT, NBOMB, AEROLITE = range(15)
BOX, CIRCLE, POLYGON, NONE = range(4)
FAN, RANDOM = 1, 0

# One row per weapon, in file order (file order sets the arsenal's page order: lottery stock,
# key-chest prizes, level rewards, try-outs). Columns:
#  id, name, group (getType), kind, useType, odd, initNum, useTime, shape,
#  attack [min, max), bulletSpeed, bulletNum (magazine), eachBulletNum, deflectionType,
#  deflection, launchInterval, refreshInterval, launchPos, icon, weapon template, projectile
#  template, launch sound, launch volume, refill sound, note
W = [
    # group 0: gold-lottery stock (two arsenal pages)
    (0, "Pistol", 0, FIREARM, 0, 100, 1, 0, CIRCLE, (3, 5), 22, 24, 1, RANDOM, 2, 0.12, 1.2,
     ("0", "0.55"), "pistol", "Pistol", "Bullet", "firearm", 0.6, "refill_clip",
     "start weapon: steady stream, 3-4 blocks a shot"),
    (4, "Bouncer", 0, REBOUND, 0, 100, 1, 0, CIRCLE, (24, 32), 11, 7, 1, RANDOM, 0, 0.3, 1.2,
     ("0", "0.5"), "bouncer", "Bouncer", "VolleyBall", "rebound", 0.7, "refill_clip",
     "level-2 weapon: release to fire, bounces off blocks and walls"),
    (1, "Grenade Launcher", 0, CANNON, 0, 120, 0, 0, CIRCLE, (14, 20), 7, 4, 1, RANDOM, 0, 0.6,
     2.0, ("0", "0.6"), "grenade", "GrenadeLauncher", "Grenade", "cannon", 0.8, "refill_heavy",
     "lobbed, bursts on landing where you aim"),
    (5, "Longbow", 0, BOW, 0, 110, 0, 0, BOX, (7, 10), 26, 8, 1, RANDOM, 0, 0.3, 1.4,
     ("0", "0.6"), "bow", "Longbow", "Arrow", "bow", 0.7, "refill_string",
     "release to fire, arrow pierces a line of blocks"),
    (6, "Twin Blasters", 0, FIREARM, 0, 90, 0, 0, CIRCLE, (2, 4), 20, 40, 1, RANDOM, 4, 0.07,
     1.6, ("0", "0.5"), "twin_blasters", "TwinBlasters", "Bullet", "firearm", 0.45,
     "refill_clip", "two guns firing in turn: fast, light shots"),
    (7, "Shuriken", 0, SHURIKEN, 0, 90, 0, 0, CIRCLE, (12, 16), 10, 4, 1, RANDOM, 0, 0.45, 1.8,
     ("0", "0.55"), "shuriken", "Shuriken", "Shuriken", "shuriken", 0.7, "refill_clip",
     "cuts through blocks, bounces off the side and top walls"),
    (8, "Yo-yo", 0, YOYO, 0, 80, 0, 0, CIRCLE, (25, 35), 8, 2, 1, RANDOM, 0, 0.8, 2.0,
     ("0", "0.55"), "yoyo", "YoYo", "YoYo", "yoyo", 0.7, "refill_heavy",
     "flies to the target, spins there, comes back"),
    (9, "Fireball", 0, FLAME, 0, 80, 0, 0, CIRCLE, (18, 26), 6.5, 3, 1, RANDOM, 0, 0.7, 2.2,
     ("0", "0.6"), "fireball", "Fireball", "Fireball", "flame", 0.8, "refill_charge",
     "lobbed, burns an area where it lands"),
    (10, "Lightning Rod", 0, FLASH, 0, 70, 0, 0, POLYGON, (22, 30), 1, 5, 1, RANDOM, 0, 0.5,
     1.6, ("0", "0.7"), "lightning", "LightningRod", "Lightning", "lightning", 0.7,
     "refill_charge", "instant bolt from the weapon to the target"),
    (11, "Melody", 0, NOTE, 0, 70, 0, 0, CIRCLE, (2, 4), 12, 30, 3, RANDOM, 14, 0.22, 1.8,
     ("0", "0.55"), "melody", "Melody", "Note", "note", 0.5, "refill_charge",
     "hold to play: three slow notes a shot, spread wide"),
    (12, "Tennis Smash", 0, REBOUND, 0, 60, 0, 0, CIRCLE, (10, 14), 11, 5, 3, RANDOM, 15, 0.5,
     2.0, ("0", "0.5"), "tennis_smash", "TennisSmash", "TennisBall", "rebound", 0.7,
     "refill_clip", "three bouncing balls a shot"),
    # group 1: key-chest prizes (id 3 is the first chest's prize)
    (3, "Hammer", 1, HAMMER, 0, 100, 0, 0, BOX, (26, 34), 8, 3, 1, RANDOM, 0, 0.6, 1.7,
     ("0", "0.6"), "hammer", "Hammer", "Hammer", "hammer", 0.8, "refill_heavy",
     "thrown end over end, smashes where it lands"),
    (13, "Black Hole", 1, BLACKHOLE, 0, 60, 0, 0, CIRCLE, (60, 80), 5, 1, 1, RANDOM, 0, 1.0,
     3.0, ("0", "0.6"), "black_hole", "BlackHole", "BlackHole", "black_hole", 0.8,
     "refill_charge", "swallows a big patch of blocks, slow to refill"),
    (14, "Firecracker", 1, CANNON, 0, 80, 0, 0, CIRCLE, (10, 14), 7.5, 3, 1, RANDOM, 0, 0.6,
     2.0, ("0", "0.6"), "firecracker", "Firecracker", "Firecracker", "cannon", 0.8,
     "refill_heavy", "lobbed, bursts into sparks that fly on"),
    (15, "Star Blades", 1, SHURIKEN, 0, 70, 0, 0, CIRCLE, (8, 12), 11, 6, 3, RANDOM, 20, 0.5,
     2.0, ("0", "0.55"), "star_blades", "StarBlades", "StarBlade", "shuriken", 0.7,
     "refill_clip", "three blades a throw, spread wide"),
    # group 2: level rewards (award bar) and challenge-chest prizes (id 2 comes first)
    (2, "Air Strike", 2, AIRSUPPORT, 0, 100, 0, 0, CIRCLE, (30, 40), 12, 2, 3, RANDOM, 0.9,
     1.0, 3.0, ("0", "0.6"), "air_strike", "AirStrike", "AirBomb", "air_support", 0.8,
     "refill_heavy", "a plane drops three bombs around the target"),
    (16, "Meteor Shower", 2, AEROLITE, 0, 80, 0, 0, CIRCLE, (12, 18), 10, 3, 5, RANDOM, 1.4,
     1.0, 3.0, ("0", "0.6"), "meteor_shower", "MeteorShower", "Meteor", "meteor", 0.8,
     "refill_charge", "five meteors fall scattered around the target"),
    (17, "Nuke", 2, NBOMB, 1, 40, 0, 0, CIRCLE, (120, 160), 4, 1, 1, RANDOM, 0, 2.0, 8.0,
     ("0", "0.6"), "nuke", "Nuke", "Nuke", "nuke", 0.9, "refill_charge",
     "rises off screen and falls on the middle; not in challenge levels"),
    (18, "Crossbow Volley", 2, BOW, 0, 70, 0, 0, BOX, (6, 9), 28, 6, 5, RANDOM, 10, 0.45, 2.0,
     ("0", "0.6"), "crossbow_volley", "CrossbowVolley", "Arrow", "bow", 0.7, "refill_string",
     "five arrows a shot"),
    # group 3: try-outs, lent for a time (the offer is switched off in the shipped tuning)
    (19, "Laser", 3, LOTTOMR, 3, 1, 0, 300, NONE, (1, 1), 0, 1, 1, RANDOM, 0, 1.0, 1.0,
     ("0", "0.6"), "laser", "Laser", "Laser", "laser", 0.7, "refill_charge",
     "takes no input and fires nothing by design; weight 1 and first of its group, so the "
     "try-out draw can never pick it"),
    (20, "Golden Hammer", 3, HAMMER, 3, 100, 0, 600, BOX, (30, 40), 9, 5, 1, RANDOM, 0, 0.45,
     1.6, ("0", "0.6"), "golden_hammer", "GoldenHammer", "GoldenHammer", "hammer", 0.8,
     "refill_heavy", "try-out: a faster, stronger hammer for 10 minutes"),
    (21, "Golden Gatling", 3, FIREARM, 3, 100, 0, 600, CIRCLE, (3, 5), 24, 60, 2, RANDOM, 3,
     0.06, 1.5, ("0", "0.55"), "golden_gatling", "GoldenGatling", "Bullet", "firearm", 0.4,
     "refill_clip", "try-out: two bullets every 0.06 s for 10 minutes"),
]


def weapons() -> list[dict]:
    out = []
    for (wid, name, group, kind, use_type, odd, init_num, use_time, shape, attack, speed,
         magazine, each, dtype, defl, interval, refresh, launch_pos, icon, prefab, bullet,
         sound, volume, refill, note) in W:
        out.append({
            "id": wid,
            "name": name,
            "getType": group,
            "weaponType": kind,
            "useType": use_type,
            "odd": odd,
            "initNum": init_num,
            "maxNum": 1,
            "useTime": use_time,
            "shapeStyle": shape,
            "maxBulletNum": magazine,
            "minAttack": attack[0],
            "maxAttack": attack[1],
            "bulletSpeed": speed,
            "bulletNum": magazine,
            "eachBulletNum": each,
            "deflectionType": dtype,
            "deflection": defl,
            "launchInterval": interval,
            "refreshInterval": refresh,
            "sprite": "Icons/weapon_" + icon,
            "prefab": "Prefabs/Weapons/" + prefab,
            "bulletUrl": "Prefabs/Bullets/" + bullet,
            "launchPos": list(launch_pos),
            "launchButtleSound": "SFX/launch_" + sound,
            "launchVolume": volume,
            "refreshButtleSound": "SFX/" + refill,
            "refreshVolume": 1,
            "explain": note,
        })
    return out


# ------------------------------------------------------------------ achievements

GOLD, KEYS, WEAPON = 1, 2, 3

# One achievement per kind: the game feeds only the first achievement of each kind.
# Achievement 0's first tier is the free one (no video), so it is reached in the first minutes.
A = [
    (0, "Level runner", "level", "txt_achieve_info_0", "UI/Badges/level",
     [(3, GOLD, 500), (10, KEYS, 1), (25, GOLD, 2000), (50, WEAPON, 15), (100, GOLD, 5000),
      (150, KEYS, 2), (200, WEAPON, 16), (300, GOLD, 10000)]),
    (1, "Block breaker", "destroyBlock", "txt_achieve_info_1", "UI/Badges/blocks",
     [(1000, GOLD, 800), (5000, KEYS, 1), (15000, GOLD, 3000), (40000, KEYS, 2),
      (80000, GOLD, 6000), (150000, GOLD, 12000)]),
    (2, "Collector", "weaponSum", "txt_achieve_info_2", "UI/Badges/arsenal",
     [(4, GOLD, 1000), (6, KEYS, 1), (9, GOLD, 3000), (12, KEYS, 2), (15, GOLD, 8000),
      (19, GOLD, 15000)]),  # 19 = every weapon that can be won (try-outs are only lent)
    (3, "Treasure hunter", "openGift", "txt_achieve_info_3", "UI/Badges/chests",
     [(5, GOLD, 600), (15, KEYS, 1), (40, GOLD, 2500), (80, WEAPON, 18), (150, GOLD, 8000)]),
    (4, "Beat the clock", "challengeWin", "txt_achieve_info_4", "UI/Badges/challenge",
     [(1, GOLD, 500), (5, KEYS, 1), (10, GOLD, 2500), (25, WEAPON, 17), (50, GOLD, 10000)]),
    (5, "Second wind", "challengeRelive", "txt_achieve_info_5", "UI/Badges/relive",
     [(1, GOLD, 300), (5, KEYS, 1), (15, GOLD, 3000)]),
]


def achieves() -> list[dict]:
    out = []
    for aid, name, kind, info, badge, tiers in A:
        out.append({
            "id": aid,
            "name": name,
            "info": info,
            "type": kind,
            "daily": 0,
            "game": 0,
            "target": "/".join(str(t) for t, _, _ in tiers),
            "reward": "/".join(str(r) for _, r, _ in tiers),
            "rewardnum": "/".join(str(n) for _, _, n in tiers),
            "tagSprite": badge,
            "explain": f"{len(tiers)} tiers fed by \"{kind}\"",
        })
    return out


# ------------------------------------------------------------------ tutorial

UI_MAIN, UI_ARSENAL = 0, 3

# Object paths are relative to the screen object and use the scene members' names; they must
# match the screen layouts (the shipped tuning keeps the tutorial switched off).
G = [
    (0, [UI_MAIN], ["m_StartGame_Btn_Obj"], (0, 0), (540, 240), 0, 0.0, "txt_guide_info_0"),
    # aiming: the hand drags from the aim line to the drag's end (animation 1) over the HUD
    (1, [UI_MAIN], ["/GameRoot/Player/Subline", "/Canvas/UI_NewGuide/m_TargetMash_Obj/DragEnd", "m_Play_UI_Obj"],
     (0, 0), (760, 240), 1, 0.0, "txt_loading_info_0"),
    (2, [UI_MAIN], ["m_Play_UI_Obj/m_OpenArsenal_Btn"], (0, 0), (220, 220), 0, 0.0,
     "txt_guide_info_1"),
    (3, [UI_ARSENAL], ["m_Retrun_Btn"], (-10, -10), (156, 156), 0, 0.0, "txt_guide_info_2"),
]


def guide() -> list[dict]:
    out = []
    for step, ui_ids, targets, offset, scale, anim, angle, info in G:
        out.append({
            "step": step,
            "guideType": 0,
            "restoreStep": step,
            "uiIds": ui_ids,
            "targetType": 0,
            "targetNames": targets,
            "targetOffset": list(offset),
            "targetScale": list(scale),
            "infoText": info,
            "infoPos": 0,
            "animType": anim,
            "animAngle": angle,
        })
    return out


def write(path: str, member: str, records: list[dict]) -> None:
    with open(path, "w", encoding="utf-8") as f:
        f.write("{\n  \"%s\": [\n" % member)
        f.write(",\n".join("    " + json.dumps(r, ensure_ascii=False) for r in records))
        f.write("\n  ]\n}\n")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(HERE, "..", "assets")))
    args = parser.parse_args()
    cfg = os.path.join(args.assets, "Config")
    os.makedirs(cfg, exist_ok=True)
    write(os.path.join(cfg, "Levels.json"), "levels", levels())
    write(os.path.join(cfg, "Weapons.json"), "weapons", weapons())
    write(os.path.join(cfg, "Achieves.json"), "achieves", achieves())
    write(os.path.join(cfg, "NewbieGuide.json"), "newbieGuide", guide())
    print(f"{LEVEL_COUNT} levels, {len(W)} weapons, {len(A)} achievements, {len(G)} tutorial steps")


if __name__ == "__main__":
    main()
