#!/usr/bin/env python3
"""Writes level_loop.txt by playing the game through the driver: it aims at the picture, fires until
no block is left (aiming at the last few through the state's "blocks_at"), and records every command
it sent, so the script replays the same game. Between levels it claims the achievement tiers the
toasts announce and, once level 6 is set up, draws a weapon in the arsenal's gold lottery and equips it,
checking `state` after each step. Looks at `ui` that change nothing are not recorded. Rerun it after a
change to the play (weapons, maps, screens), then refresh the replies with update_expected.sh.

Usage: tests/e2e/make_level_loop.py [fill|fail] [BINARY]   (default fill, build/pixelshot)
  fill: adverts load and show (full-screen ones close by themselves after a second) -> level_loop.txt
  fail: no advert ever loads -> level_loop_noads.txt
"""
import json, math, os, shutil, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ADS = sys.argv[1] if len(sys.argv) > 1 else "fill"
assert ADS in ("fill", "fail"), "fill or fail"
BIN = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build", "pixelshot")
OUT = os.path.join(HERE, "level_loop.txt" if ADS == "fill" else "level_loop_noads.txt")
HEADER = """# The level loop as a player meets it, on a fresh profile: loading, the home view and its achievements
# list, the start, levels 1 to 4 cleared by aiming and firing (the pistol held down, then the bouncer
# released shot by shot), the result screen after each, the key chests when three keys are held (after
# level 2), the achievement toast after level 3 opening the achievements list where the first tier is
# claimed, the level 5 challenge against its clock to the end, the challenge-over dialog, a challenge
# chest, the result screen, level 6 started, and the arsenal: a gold lottery draw that wins a weapon, the
# weapon equipped by its slot, and back to the play. Every step checks `state` (the weapons owned, the
# achievement tiers reached and claimed). Shots are aimed from a touch on the aim line at world
# (-1.05, -3.2), a point that lies on no button of any dialog. Written by make_level_loop.py.
"""
ADS_NOTE = {"fill": "# Adverts fill: the banner shows and interstitials cover the screen and close by themselves;\n"
                    "# the free achievement tier plays a video first, and the toast in the challenge leads to a\n"
                    "# second claim, for a video.\n",
            "fail": "# Adverts never load: no banner, no interstitial, and rewarded buttons grant nothing, so only the\n"
                    "# free first achievement tier is claimed.\n"}
weapons = {w["id"]: w for w in json.load(open(os.path.join(ROOT, "assets", "Config", "Weapons.json")))["weapons"]}
achieves = json.load(open(os.path.join(ROOT, "assets", "Config", "Achieves.json")))["achieves"]
# The achievements list has one row per tier, achievements in file order.
ROW = {}
for a in achieves:
    for t in range(len(a["target"].split("/"))): ROW[(a["id"], t)] = len(ROW)
# The arsenal's first pages hold the gold-lottery weapons in table order, nine to a page.
LOTTO_WEAPONS = [wid for wid, w in weapons.items() if w["getType"] == 0]
def style(wid):
    k = weapons[wid]["weaponType"]
    if k in (0, 9): return 0
    if k in (2, 4): return 2
    if k == 10: return -1
    return 1

data = tempfile.mkdtemp()
p = subprocess.Popen([BIN, "--headless", "--seed", "1", "--data-dir", data, "--script", "-"],
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
script = []
def send(cmd, comment=None, record=True):
    if comment: script.append("# " + comment)
    if record: script.append(cmd)
    p.stdin.write(cmd + "\n"); p.stdin.flush()
    if cmd.startswith("#") or not cmd.strip(): return None
    line = p.stdout.readline()
    r = json.loads(line)
    if not r.get("ok"): print("FAILED", cmd, r, file=sys.stderr)
    return r
def state():
    return send("state")["state"]
def clickable():
    # What the player could tap now, fully on the screen (a look that changes nothing, not recorded).
    return {e["path"]: e for e in send("ui", record=False)["elements"]
            if e["y"] >= 0 and e["y"] + e["h"] <= 1920 and e["x"] >= 0 and e["x"] + e["w"] <= 1080}

W = (0.0, -3.2)
PRESS = (-1.05, -3.2)   # on the aim line, between the chests and clear of every dialog's buttons
def raster(step, x0=-1.9, x1=1.9, y0=-0.1, y1=3.7):
    pts = []; y = y1; row = 0
    while y >= y0 - 1e-6:
        xs = [x0 + i * step for i in range(int(round((x1 - x0) / step)) + 1)]
        if row % 2: xs = xs[::-1]
        pts += [(x, y) for x in xs]; y -= step; row += 1
    return pts
def finger(t, k):
    dx, dy = t[0] - W[0], t[1] - W[1]
    return (W[0] - dx * k, W[1] - dy * k)
def hold_pass(points):
    send(f"press {PRESS[0]} {PRESS[1]}"); send("frames 1")
    for t in points:
        f = finger(t, 0.25); send(f"move {f[0]:.2f} {f[1]:.2f}"); send("wait 0.13")
    send("release"); send("frames 1")
def release_shot(t, target, wait):
    if target:
        d = math.hypot(t[0] - W[0], t[1] - W[1]); k = 0.2
    else:
        k = 0.25
    f = finger(t, k)
    send(f"press {PRESS[0]} {PRESS[1]}"); send("frames 1"); send(f"move {f[0]:.2f} {f[1]:.2f}"); send("frames 2")
    send("release"); send(f"wait {wait}")

def play_level(limit_chunks=40, until=None):
    st = state()
    s = style(st["weapon"])
    chunk = 0
    while chunk < limit_chunks:
        at = st.get("blocks_at") or []
        if at and st["blocks_alive"] < 40:
            # A few blocks left: aim at them one by one.
            pts = [tuple(b) for b in at] * 2
        else:
            pts = None
        if s == 0:
            hold_pass(pts * 3 if pts else raster(0.3))
        elif pts:
            interval = weapons[st["weapon"]]["launchInterval"]
            for t in pts:
                release_shot(t, s == 1, max(0.3, interval + 0.05))
        elif s == 0:
            hold_pass(raster(0.3))
        else:
            interval = weapons[st["weapon"]]["launchInterval"]
            for t in raster(0.55)[chunk % 2::2]:
                release_shot(t, s == 1, max(0.3, interval + 0.05))
        chunk += 1
        st = state()
        if until and until(st): break
        if not until and (st["blocks_alive"] == 0 or st["is_success"]): break
    return chunk, st

# What happened, printed at the end for a look.
log = []
claimed = []   # (achievement id, tier, how) claimed on the achievements list
ACHIEVE = "Canvas/UI_Achieve"
def ready_rows(st):
    return sorted((ROW[(int(a), t)], int(a), t) for a, ts in st["achieves_ready"].items() for t in ts)
def claimable(st):
    # The tiers this run can claim: the free first tier always, the others for a video when adverts fill.
    return [r for r in ready_rows(st) if (r[1], r[2]) == (0, 0) or ADS == "fill"]
def achievements_list(open_path, comment):
    """Opens the achievements list, claims every reached tier this run can claim whose button is on the
    screen (the list scrolls to the first one), checking `state` after each, and goes back."""
    send(f"click {open_path}", comment); send("wait 0.5"); st = state()
    assert st["screen"] == "UI_Achieve", st
    for row, aid, tier in claimable(st):
        free = (aid, tier) == (0, 0)
        button = f"{ACHIEVE}/View/m_Achieve_List/Item_{row}/" + ("m_FreeDrawAward_Btn_Obj" if free else "m_DrawAward_Btn_Obj")
        if button not in clickable(): continue
        a = achieves[aid]
        kind = int(a["reward"].split("/")[tier]); amount = a["rewardnum"].split("/")[tier]
        what = {1: f"{amount} gold", 2: f"{amount} keys", 3: f"weapon {amount}"}[kind]
        how = ("for a video" if not free else "free, after a video since one is loaded" if ADS == "fill"
               else "free, at once as no video is loaded")
        how += "; the gain screen names the weapon" if kind == 3 else "; the coins fly, then it is paid"
        before = st
        send(f"click {button}", f"Achievement {aid} tier {tier} ({what}), {how}.")
        if ADS == "fill":
            # The video covers the screen (the free claim asks for it half a second after the tap).
            send(f"frames {36 if free else 6}")
            assert send("ads")["ads"]["showing"] == "rewarded", "no video for the claim"
        send("wait 2"); st = state()
        if kind == 3 and st["screen"] == "UI_Gain":
            send("wait 1.6"); send("click Canvas/UI_Gain/Card/m_Return_Btn"); send("wait 0.2"); st = state()
        assert tier in st["achieves_drawn"].get(str(aid), []), st
        assert (st["gold"], st["keys"], st["weapons_owned"]) != (before["gold"], before["keys"], before["weapons_owned"]), st
        claimed.append((aid, tier, "free" if free else "video"))
    send(f"click {ACHIEVE}/m_Return_Btn_Obj", "Back to the screen below."); send("wait 0.5")
    return state()
def toast_visit(st):
    # A reached tier shows the toast for five seconds; tapping it opens the list, when there is a claim.
    if st["screen"] != "UI_AchievePrompt" or not claimable(st): return st
    return achievements_list("Canvas/UI_AchievePrompt/m_AchievePrompt_Item_Obj",
                             "The achievement toast: a tap opens the achievements list.")
def lotto_seconds(c):
    # The light's hops over c candidates speed up then slow down, then the prize is named.
    up = sum(max(0.05, 0.25 - 0.01 * i) for i in range(max(1, 3 * (c - 1))))
    down = sum(min(0.25, 0.05 + 0.01 * i) for i in range(2 * (c - 1)))
    return up + down + 0.75
def arsenal_visit():
    arsenal = "Canvas/UI_Arsenal"
    send("click Canvas/UI_Main/m_Play_UI_Obj/m_OpenArsenal_Btn", "The arsenal, from the play view: the lottery page first.")
    send("wait 1.2"); st = state()
    assert st["screen"] == "UI_Arsenal", st
    assert f"{arsenal}/m_GoldBtn_List/m_Buy_Btn_obj" in clickable(), "no lottery button on the first page"
    page = LOTTO_WEAPONS[:9]
    candidates = [w for w in page if w not in st["weapons_owned"]]
    before = st
    send("seed 7", "The draw is reseeded so the prize does not hang on the play before it.")
    send(f"click {arsenal}/m_GoldBtn_List/m_Buy_Btn_obj",
         f"A gold lottery draw: paid and the weapon owned at once, then the light hops over {len(candidates)} slots.")
    send("frames 1"); st = state()
    won = [w for w in st["weapons_owned"] if w not in before["weapons_owned"]]
    assert len(won) == 1 and st["gold_lottos"] == before["gold_lottos"] + 1 and st["gold"] != before["gold"], st
    won = won[0]
    send(f"wait {lotto_seconds(len(candidates)) + 0.3:.2f}", f"The prize is named: weapon {won} ({weapons[won]['name']}).")
    st = state()
    assert st["screen"] == "UI_Gain" and st["weapon"] == won, st
    send("wait 1.6"); send("click Canvas/UI_Gain/Card/m_Return_Btn"); send("wait 0.5"); st = state()
    assert st["screen"] == "UI_Arsenal", st
    slots = f"{arsenal}/m_Arsenal_ScrollView_Obj/m_Arsenal_Content/Page_0"
    other = next(w for w in page if w in st["weapons_owned"] and w != won)
    send(f"click {slots}/Item_{page.index(other)}", f"Equip weapon {other} by its slot, then the prize by its own.")
    send("frames 2"); st = state()
    assert st["weapon"] == other, st
    send(f"click {slots}/Item_{page.index(won)}"); send("frames 2"); st = state()
    assert st["weapon"] == won, st
    send(f"click {arsenal}/m_Retrun_Btn", "Back to the play with the prize in hand."); send("wait 1"); st = state()
    assert st["screen"] == "UI_Main" and st["weapon"] == won, st
    return won, st
if ADS == "fill":
    send("ads fill"); send("ads auto on")
else:
    send("ads fail")
send("# Loading, then the home view.")
send("frames 1"); state()
send("wait 2.3"); state()
st = achievements_list("Canvas/UI_Main/m_Achieve_Btn_Obj", "The achievements list from the home view: nothing reached yet.")
assert st["screen"] == "UI_Main" and not st["achieves_ready"], st
send("# Start: the camera zooms to the play size and level 1 begins.")
send("click Canvas/UI_Main/m_StartGame_Btn_Obj"); send("wait 1"); state()
for level in range(1, 5):
    send(f"# Level {level}: aim and fire until the picture is gone.")
    n, st = play_level()
    log.append((level, n, st["weapon"], st["blocks_alive"]))
    send("wait 4"); st = toast_visit(state())
    assert st["screen"] in ("UI_Result", "UI_AchievePrompt"), st
    send("# The result screen: wait for the bar, then collect the gold.")
    send("wait 3"); send("click Canvas/UI_Result/Card/m_Btn_List_1/m_DrawAward_Btn"); send("wait 1.2")
    st = state()
    if st["screen"] == "UI_OpenGift":
        send("# Three keys: the key chests. Each key opens one.")
        for i in (0, 4, 8):
            send(f"click Canvas/UI_OpenGift/m_OpenGift_List_Obj/Gift_{i}"); send("wait 0.3"); st = state()
            if st["screen"] == "UI_Gain":
                send("wait 1.6"); send("click Canvas/UI_Gain/Card/m_Return_Btn"); send("wait 0.2")
        send("wait 2.2"); state()
        send("click Canvas/UI_OpenGift/m_Bottom_Tra_1/m_Return_Btn"); send("wait 1.2"); st = state()
    log.append(("after", level, st["screen"], st["level"], st["gold"], st["keys"]))
send("# Level 5 is a challenge: start the clock and clear pictures until it runs out.")
send("wait 0.5")
send("click Canvas/UI_Main/ChallengeHud/m_ChallengeGame_Panel/Card/m_StartChallengeGame_Btn_Obj"); send("frames 2"); state()
n, st = play_level(limit_chunks=30, until=lambda s: s["screen"] != "UI_Main")
log.append(("challenge", n, st["screen"], st["blocks_destroyed"]))
send("wait 1"); st = state()
send("# Time is up: the challenge-over dialog, then the challenge chests.")
if ADS == "fill":
    send("# A video is ready, so more time is offered; the decline button shows after 1.5 s.")
    send("wait 1.6"); send("click Canvas/UI_Relive/Card/m_NoThanks_Btn_Obj")
else:
    send("wait 0.5"); send("click Canvas/UI_Relive/Card/m_Skip_Btn_Obj")
send("wait 0.5"); toast_visit(state())
send("click Canvas/UI_OpenGift_2/m_OpenGift_List_Obj/Gift_1"); send("wait 1.2"); state()
send("click Canvas/UI_OpenGift_2/m_Return_Btn_Obj"); send("wait 0.5"); state()
send("# The result screen after the challenge, then level 6.")
send("wait 3"); send("click Canvas/UI_Result/Card/m_Btn_List_1/m_DrawAward_Btn"); send("wait 1.5")
st = state()
log.append(("end", st["screen"], st["level"], st["mode"]))
send("# Level 6 is set up: a visit to the arsenal before the first shot.")
won, st = arsenal_visit()
log.append(("arsenal", won, st["weapon"], st["gold"], st["weapons_owned"]))
log.append(("claimed", claimed))
assert (0, 0, "free") in claimed, "the free first achievement tier was never claimed"
send("quit")
p.wait()
shutil.rmtree(data, ignore_errors=True)
open(OUT, "w").write(HEADER + ADS_NOTE[ADS] + "\n".join(script) + "\n")
for l in log: print(l)
