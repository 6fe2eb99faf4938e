"""The car catalogue: each car's look (colours, proportions) and handling as delivered, and the
six wheel sets every car carries. Tune a car here and run tools/cars/generate.py."""

G = 9.81
# Accelerations added once per frame and scaled by the frame time end up applied over one
# physics step each, so an added "acceleration" a moves the car like a steady 0.02 × a.
STEP = 0.02

CARS = {
    "AClass": dict(
        title="A-Class", paint="car-aclass-blue", trim="white", mass=900,
        length=3.7, width=1.7, bodyHeight=0.55, clearance=0.28, cabin=(1.55, 0.62, 1.9, -0.15),
        wheelRadius=0.33, wheelWidth=0.24, wheelbase=2.35, track=1.46, drive="front",
        motorTorque=520, maxVelocity=14, maxTimeBeforeBurnout=45, maxHp=100, steeringAngle=20,
        steeringRate=0.8, NO2Power=1000, extraGrip=0.35, nozzles=1, hood=0.9),
    "Muscle": dict(
        title="Muscle", paint="car-muscle-orange", trim="car-stripe-black", mass=1400,
        length=4.8, width=1.9, bodyHeight=0.55, clearance=0.24, cabin=(1.6, 0.5, 1.8, -0.45),
        wheelRadius=0.37, wheelWidth=0.32, wheelbase=2.9, track=1.6, drive="rear",
        motorTorque=500, maxVelocity=15, maxTimeBeforeBurnout=80, maxHp=130, steeringAngle=20,
        steeringRate=0.9, NO2Power=1100, extraGrip=0.35, nozzles=2, hood=1.6),
    "4X4": dict(
        title="4X4", paint="car-4x4-olive", trim="black", mass=1800,
        length=4.3, width=1.95, bodyHeight=0.8, clearance=0.5, cabin=(1.8, 0.75, 2.2, -0.3),
        wheelRadius=0.48, wheelWidth=0.36, wheelbase=2.7, track=1.66, drive="all",
        motorTorque=600, maxVelocity=20, maxTimeBeforeBurnout=50, maxHp=170, steeringAngle=20,
        steeringRate=1.0, NO2Power=1000, extraGrip=0.3, nozzles=2, hood=1.1),
    "Minivan": dict(
        title="Minivan", paint="car-minivan-teal", trim="white", mass=1700,
        length=4.7, width=1.9, bodyHeight=0.75, clearance=0.3, cabin=(1.82, 0.85, 3.4, -0.45),
        wheelRadius=0.35, wheelWidth=0.26, wheelbase=2.95, track=1.62, drive="front",
        motorTorque=680, maxVelocity=25, maxTimeBeforeBurnout=130, maxHp=200, steeringAngle=20,
        steeringRate=1.1, NO2Power=1000, extraGrip=0.3, nozzles=1, hood=0.7),
    "Truck": dict(
        title="Truck", paint="car-truck-red", trim="car-cargo-grey", mass=4200,
        length=6.6, width=2.3, bodyHeight=0.6, clearance=0.55, cabin=(2.2, 1.35, 1.9, 1.9),
        wheelRadius=0.52, wheelWidth=0.4, wheelbase=4.0, track=1.9, drive="rear",
        motorTorque=880, maxVelocity=35, maxTimeBeforeBurnout=40, maxHp=260, steeringAngle=20,
        steeringRate=1.4, NO2Power=900, extraGrip=0.2, nozzles=2, hood=0.0, cargo=(2.3, 1.7, 3.9, -1.2)),
}

WHEEL_SETS = [  # (tyre, hub, width factor)
    ("rubber", "grey", 1.0),
    ("rubber", "metal", 1.05),
    ("rubber", "white", 1.1),
    ("rubber", "yellow", 1.15),
    ("rubber", "red", 1.2),
    ("rubber", "car-chrome", 1.25),
]

